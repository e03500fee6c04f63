/*
 * Turns the command line into the settings of a run. AppOptions::Parse goes first and passes on
 * the arguments left for the game, which one loop then matches by name, checking each value before
 * storing it. The first problem ends the parse with a message. Switches such as --help and
 * --version are only recorded here, for the caller to act on.
 */
#include "game/boot/GameCommandLine.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "engine/platform/WallClock.h"
#include "game/bot/TutorialBot.h"
#include "game/services/ServiceSettings.h"

namespace hm {

// Fields of out are filled as the arguments are read, so after a false return it may be partly set
// and should not be used. An option given twice keeps its last value. The error pointer may be
// null as far as the game's own options go.
bool GameCommandLine::Parse(int argc, const char* const* argv, GameCommandLine& out, std::string* error) {
    std::vector<std::string> rest;
    if (!AppOptions::Parse(argc, argv, out.app, &rest, error)) return false;
    // Returns false itself, so each check can report and leave in a single return statement.
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    for (size_t i = 0; i < rest.size(); ++i) {
        // A view is enough here, since rest does not change during the loop.
        const std::string_view arg = rest[i];
        // An option's value is the next argument, unless that is itself an option.
        const bool hasValue = i + 1 < rest.size() && !rest[i + 1].empty() && rest[i + 1].rfind("--", 0) != 0;
        // A missing value is caught before it can swallow the next option: in "--data-dir
        // --verbose" the second word is not taken as a folder.
        if (arg == "--data-dir") {
            if (!hasValue) return fail("--data-dir needs a folder");
            // The increment steps onto the value, and the loop's own increment then moves past it.
            // Every option with a value has to do this once, or its value would be read as an
            // option.
            out.game.dataDir = rest[++i];
        } else if (arg == "--content-dir") {
            if (!hasValue) return fail("--content-dir needs a folder");
            out.game.contentDir = rest[++i];
        } else if (arg == "--clock-offset") {
            // A negative offset such as -86400 counts as a value, because only a double dash marks
            // an option.
            long long seconds = 0;
            // Without a value the view is empty, which keeps rest[i + 1] from being read past the
            // end; from_chars then reports an error on the empty range.
            const std::string_view v = hasValue ? std::string_view(rest[i + 1]) : std::string_view();
            // The whole text has to be the number, hence the comparison of end below: "3600s"
            // stops at the s and is refused. A leading plus sign is refused as well, since
            // from_chars does not accept one.
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
            if (!hasValue || ec != std::errc() || end != v.data() + v.size())
                return fail("--clock-offset needs a whole number of seconds, for example 3600 or -86400");
            // A number too large for long long has already failed through ec, so this check sees a
            // real value. Both limits themselves are allowed.
            if (seconds > WallClock::kMaxOffsetSeconds || seconds < -WallClock::kMaxOffsetSeconds)
                return fail("--clock-offset " + std::string(v) + " is beyond a century; the range is -" +
                            std::to_string(WallClock::kMaxOffsetSeconds) + ".." +
                            std::to_string(WallClock::kMaxOffsetSeconds) + " seconds");
            out.game.clockOffsetSeconds = seconds;
            ++i;
        } else if (arg == "--lang") {
            // The order of the test matters: hasValue comes first, so rest[i + 1] is read only
            // when it exists.
            if (!hasValue || (rest[i + 1] != "en" && rest[i + 1] != "vi"))
                return fail("--lang needs en or vi");
            out.game.lang = rest[++i];
        } else if (arg == "--ads") {
            if (!hasValue || (rest[i + 1] != "house" && rest[i + 1] != "none" && rest[i + 1] != "failing"))
                return fail("--ads needs house, none or failing");
            out.game.ads = rest[++i];
        } else if (arg == "--backend") {
            if (!hasValue) return fail("--backend needs an address, for example http://127.0.0.1:8080");
            // An empty answer means the address is acceptable; otherwise the answer becomes the
            // rest of the message. The address is stored as typed, and InstallGame trims its
            // trailing slashes.
            if (const std::string problem = ServiceSettings::BackendAddressProblem(rest[i + 1]);
                !problem.empty())
                return fail("--backend " + problem);
            out.game.backend = rest[++i];
        } else if (arg == "--bot") {
            // The accepted names are repeated in the message below and in Usage, so a new bot has
            // to be added in all three places.
            if (!hasValue || (rest[i + 1] != "tutorial" && rest[i + 1] != "rewards" &&
                              rest[i + 1] != "deco" && rest[i + 1] != "play"))
                return fail("--bot needs the name of a bot: tutorial, rewards, deco or play");
            out.bot = rest[++i];
        } else if (arg == "--seed") {
            // The unsigned type sets the range: from_chars takes no minus sign for it, so -1 is
            // refused, and 4294967296 is reported as out of range.
            uint32_t seed = 0;
            const std::string_view v = hasValue ? std::string_view(rest[i + 1]) : std::string_view();
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (!hasValue || ec != std::errc() || end != v.data() + v.size())
                return fail("--seed needs a whole number from 0 to 4294967295");
            out.seed = seed;
            ++i;
        } else if (arg == "--trace") {
            if (!hasValue) return fail("--trace needs a file to write");
            out.trace = rest[++i];
        } else if (arg == "--bot-until") {
            // Mission 0 is a valid goal, so the starting value lies outside the range. The same
            // test below refuses a typed negative such as -3.
            int mission = -1;
            const std::string_view v = hasValue ? std::string_view(rest[i + 1]) : std::string_view();
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), mission);
            if (!hasValue || ec != std::errc() || end != v.data() + v.size() || mission < 0 ||
                mission > TutorialBot::kWholeTutorial)
                return fail("--bot-until needs a mission number from 0 to " +
                            std::to_string(TutorialBot::kWholeTutorial));
            out.botUntil = mission;
            ++i;
        } else if (arg == "--check-content") {
            // Takes no value and does not end the parse, so a wrong option later on the line still
            // fails.
            out.checkContent = true;
        } else if (arg == "--dump-save") {
            out.dumpSave = true;
        } else if (arg == "--verbose") {
            out.verbose = true;
        } else if (arg == "--version") {
            out.version = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else {
            // A stray word that reaches this point is an error too, so a mistyped option is
            // reported instead of being ignored.
            return fail("unknown option " + std::string(arg));
        }
    }
    // Checked after the loop so that the order does not matter: "--bot-until 5 --bot tutorial" is
    // accepted, while --bot-until with another bot, or with none, is refused.
    if (out.botUntil && out.bot != "tutorial") return fail("--bot-until goes with --bot tutorial");
    return true;
}

// The text is written by hand apart from the part AppOptions supplies, so a change to an option, a
// default or a range in Parse needs the same change here. The first literal is made a std::string
// so that the plus signs join strings; the adjacent literals after it form a single one.
std::string GameCommandLine::Usage() {
    return std::string("usage: hollowmead [options]\n") + AppOptions::Usage() +
           "  --data-dir DIR       where save.db lives (default $XDG_DATA_HOME/hollowmead or\n"
           "                       ~/.local/share/hollowmead)\n"
           "  --content-dir DIR    the data tables and scenes (default: content/ of this checkout)\n"
           "  --clock-offset S     shift the wall clock by S seconds (at most a century either way)\n"
           "  --lang en|vi         interface language (default: from the system locale)\n"
           "  --ads house|none|failing\n"
           "                       advertisements: our own (default), never one ready, or every load\n"
           "                       failing (the retries show in the log)\n"
           "  --backend URL        the game backend to mirror gold, gems and level to (default: the\n"
           "                       backend address in services.json; none: offline)\n"
           "  --check-content      validate the data tables, scenes and service settings and exit\n"
           "                       (0 ok, 1 with messages)\n"
           "  --bot tutorial       a bot plays the missions through the real controls, prints each\n"
           "                       one done and exits: 0 when it has done what it was asked, 3 (with\n"
           "                       the mission) when it gets stuck before that; with --screenshot the\n"
           "                       picture is of the moment it stops\n"
           "  --bot-until N        the bot's goal: missions 0 to N done (default: the whole tutorial)\n"
           "  --bot rewards        a bot plays the tutorial if needed, then spins the free wheel, spins\n"
           "                       again for a video, takes the rewarded chest's gold for a video and\n"
           "                       starts the boost for a video, printing each prize; 0 when all is\n"
           "                       done, 3 (with the step) when one cannot be\n"
           "  --bot deco           a bot plays the tutorial if needed, then walks into the main house,\n"
           "                       buys the cheapest item it can afford with gems, claims the idle\n"
           "                       gems and goes back to the farm, printing what it bought and\n"
           "                       claimed; 0 back on the farm, 3 (with the step) when stuck\n"
           "  --bot play           a bot plays the tutorial if needed, then plays the farm as a steady\n"
           "                       player would for --seconds of game time (default two hours) and\n"
           "                       exits 0; 3 when it could not get past the tutorial\n"
           "  --seed N             seed every random stream of the game: the same seed and content\n"
           "                       play the same run\n"
           "  --trace FILE         write one CSV row per game minute: level, experience, gold, gems,\n"
           "                       stock, plots, orders, customers, advertisements, gems spent, idle\n"
           "  --dump-save          print the saved state when the run ends\n"
           "  --verbose            print the game's debug lines too\n"
           "  --version            print the version and exit\n"
           "  --help               print this and exit\n";
}

}  // namespace hm
