#pragma once

// Makes every object template and sound resident before play begins, so first uses do not stall.
class Preloader {
public:
    static void PreloadAssets();
    static int  lastPreloadCount();  // items touched by the last PreloadAssets
};
