#pragma once

// The camera and the light a menu scene brings: the rocks drifting behind the menus need a camera to be
// seen and a low sun from the upper left to be lit. "Main Camera" and "Directional light", as every
// menu scene names them.
void BuildMenuCameraAndLight();
