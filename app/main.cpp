/*
 * Turns the command line into options and passes them with a chosen game to app::Run, whose result
 * becomes the exit code. Options that fail either check end with 2 and a message on stderr, even
 * when help or version was also asked for.
 */
#include "app/App.h"
#include "app/Options.h"

#include "engine/log/Log.h"

#include <cstdio>

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "skarvers: %s\n%s", engine::Log::Printable(error).c_str(), app::Usage().c_str());
        return 2;
    }
    if (!app::CheckCampaignSwitch(options, error)) {
        std::fprintf(stderr, "skarvers: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", app::Usage().c_str());
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", app::VersionText().c_str());
        return 0;
    }
#ifdef SKARVERS_NO_GAME
    return app::Run(options, app::DemoGame());  // an engine-only build
#else
    return app::Run(options, options.demo ? app::DemoGame() : app::SkarversGame());
#endif
}
