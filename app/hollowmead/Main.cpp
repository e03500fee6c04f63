/*
 * Starts the game, or does one of the smaller jobs on the command line: help, version or a content
 * check. For a normal run it seeds the random numbers, installs the game in a world, may add a bot
 * and an economy trace as systems, and runs the app loop. The bot's verdict becomes the exit code
 * when the loop itself ended well. The world is destroyed before the save is dumped, so the dump
 * sees what was written at closing.
 */
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/hollowmead/SaveDump.h"
#include "engine/app/App.h"
#include "engine/app/HeapTrim.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DataDir.h"
#include "game/boot/GameBootstrap.h"
#include "game/boot/GameCommandLine.h"
#include "game/bot/DecoBot.h"
#include "game/bot/EconomyTrace.h"
#include "game/bot/PlayBot.h"
#include "game/bot/RewardsBot.h"
#include "game/bot/TutorialBot.h"
#include "game/core/GameRandom.h"
#include "game/core/data/GameDataLoader.h"
#include "game/prefabs/SceneFile.h"
#include "game/services/ServiceSettings.h"

int main(int argc, char** argv) {
    hm::HeapTrim::CapArenas();
    hm::GameCommandLine cl;
    std::string error;
    if (!hm::GameCommandLine::Parse(argc, argv, cl, &error)) {
        std::cerr << "hollowmead: " << error << "\n(hollowmead --help lists the options)\n";
        return 2;
    }
    hm::Log::SetVerbose(cl.verbose);
    if (cl.help) {
        std::cout << hm::GameCommandLine::Usage();
        return 0;
    }
    if (cl.version) {
        std::cout << "hollowmead " HM_VERSION "\n";
        return 0;
    }
    if (cl.checkContent) {
        // The first two checks are stored, and the results are joined with a bitwise or, so all
        // three run and print even when one fails. Any nonzero result makes the exit code nonzero:
        // 0, 1 and 0 give 1.
        const int tables = hm::CheckContent(cl.game.contentDir, std::cout);
        const int scenes = hm::CheckScenes(cl.game.contentDir, std::cout);
        return hm::CheckServices(cl.game.contentDir, std::cout) | scenes | tables;
    }

    // Declared outside the world's block so that it outlives the EconomyTrace system, which is
    // handed this stream.
    std::ofstream trace;
    if (!cl.trace.empty()) {
        trace.open(cl.trace, std::ios::trunc);
        if (!trace) {
            std::cerr << "hollowmead: cannot write the trace to " << cl.trace << "\n";
            return 1;
        }
    }
    // Comes before InstallGame, so that random draws made during installation already follow the
    // seed.
    hm::GameRandom::Seed(cl.seed);

    int code = 0;
    {
        auto world = std::make_unique<hm::World>();
        // Must be set before InstallGame, which receives cl.game. Headless and screenshot runs are
        // silent.
        cl.game.silentAudio = cl.app.headless || !cl.app.screenshot.empty();
        if (!hm::InstallGame(*world, cl.game, std::cerr)) {
            std::cerr << "hollowmead: the content in " << cl.game.contentDir << " cannot be played\n";
            return 1;
        }
        // At most one of these four is set, by the branch that matches the bot's name. They don't
        // own the bots, which are systems of the world, so they mustn't be used after the block.
        hm::TutorialBot* bot = nullptr;
        hm::RewardsBot* rewardsBot = nullptr;
        hm::PlayBot* playBot = nullptr;
        hm::DecoBot* decoBot = nullptr;
        if (cl.bot == "play") {
            // The bot plays for the run's game time and ends the run itself.
            playBot = &world->AddSystem<hm::PlayBot>(
                std::cout, [] { hm::App::Quit(); }, cl.app.seconds.value_or(hm::PlayBot::kDefaultSeconds));
            // The time limit has just been copied into the bot, so it is cleared here; otherwise
            // the app could end the run before the bot reports.
            cl.app.seconds.reset();
            cl.app.untilQuit = true;
        } else if (cl.bot == "deco") {
            decoBot = &world->AddSystem<hm::DecoBot>(std::cout, [] { hm::App::Quit(); });
            cl.app.untilQuit = true;
        } else if (cl.bot == "rewards") {
            rewardsBot = &world->AddSystem<hm::RewardsBot>(std::cout, [] { hm::App::Quit(); });
            cl.app.untilQuit = true;
        } else if (!cl.bot.empty()) {
            // Reached for any other non-empty name, so a misspelt bot name runs the tutorial bot.
            bot = &world->AddSystem<hm::TutorialBot>(
                std::cout, [] { hm::App::Quit(); }, cl.botUntil.value_or(hm::TutorialBot::kWholeTutorial));
            // A bot run lasts until the bot is done, whatever the screenshot.
            cl.app.untilQuit = true;
        }
        // playBot is null here unless the play bot was chosen.
        if (trace.is_open()) world->AddSystem<hm::EconomyTrace>(trace, playBot);
        // Runs until the window closes or the run's limit; either way through the quit path.
        code = hm::App::Run(*world, cl.app);
        // The bot's exit code is used only when the app returned 0, so an app failure isn't hidden
        // by the bot's result. The three blocks below follow the same rule.
        if (bot && code == 0) {
            if (!bot->finished())
                std::cout << "bot: the run ended at mission " << bot->mission() << " before the bot was done"
                          << std::endl;
            code = bot->exitCode();
        }
        if (playBot && code == 0) {
            if (!playBot->finished()) std::cout << "bot: the run ended before the bot was done" << std::endl;
            code = playBot->exitCode();
        }
        if (rewardsBot && code == 0) {
            if (!rewardsBot->finished())
                std::cout << "bot: the run ended at " << rewardsBot->step() << " before the bot was done"
                          << std::endl;
            code = rewardsBot->exitCode();
        }
        if (decoBot && code == 0) {
            if (!decoBot->finished())
                std::cout << "bot: the run ended at " << decoBot->step() << " before the bot was done"
                          << std::endl;
            code = decoBot->exitCode();
        }
    }  // the World closes the store, which syncs it
    // Has to stay after the block above. A failed dump turns a 0 into 1 but leaves an earlier
    // error code as it was: 3 stays 3.
    if (cl.dumpSave && !DumpSave(hm::DataDir::Resolve(cl.game.dataDir) / "save.db", std::cout))
        code = code ? code : 1;
    return code;
}
