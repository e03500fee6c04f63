#pragma once

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace hm::test {

// A German number culture, both for the C library and for C++ streams: a ',' decimal separator.
class CommaLocale {
public:
    CommaLocale() {
        previousC_ = std::setlocale(LC_ALL, nullptr);
        previousCpp_ = std::locale();
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
            if (std::setlocale(LC_ALL, name)) {
                Ready(name);
                return;
            }
        // No such locale is installed here: compile one into a scratch folder.
        dir_ = std::filesystem::temp_directory_path() / ("hm_locale_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (dir_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        ::setenv("LOCPATH", dir_.c_str(), 1);
        // glibc keeps the search path of a locale loaded through LOCPATH for the rest of the run.
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
        if (std::setlocale(LC_ALL, "de_DE.UTF-8")) Ready("de_DE.UTF-8");
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, previousC_.c_str());
        std::locale::global(previousCpp_);
        if (!dir_.empty()) {
            ::unsetenv("LOCPATH");
            std::filesystem::remove_all(dir_);
        }
    }
    bool ready() const {
        return ready_;
    }

private:
    void Ready(const char* name) {
        std::locale::global(std::locale(name));
        ready_ = true;
    }

    std::string previousC_;
    std::locale previousCpp_;
    std::filesystem::path dir_;
    bool ready_ = false;
};

}  // namespace hm::test
