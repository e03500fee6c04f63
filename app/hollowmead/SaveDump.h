#pragma once

#include <filesystem>
#include <ostream>

// Prints every saved key of save.db, one "key (kind) = value" line each, in key order. Returns
// false with a message when the file cannot be read.
bool DumpSave(const std::filesystem::path& saveFile, std::ostream& out);
