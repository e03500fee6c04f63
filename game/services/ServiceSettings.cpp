/*
 * Reads the service settings from JSON through one table that maps each section and field name to
 * a kind and a setter. Read looks each entry up in that table, lets Problem judge the value and
 * only then calls the setter, so a new setting needs a table entry rather than new parsing code.
 * Load runs Read on the content file and then on the override, over the same settings.
 * CheckServices runs it on the content file alone and prints what it finds.
 */
#include "game/services/ServiceSettings.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Json.h"

namespace hm {

namespace {

using nlohmann::json;

// The kind selects the check in Problem, and set stores the value without checking it. Problem
// must therefore accept a value first: get<std::string> throws on JSON that is not a string.
struct Field {
    enum class Kind { Text, Seconds, Address, Uuid, Number };
    Kind kind;
    std::function<void(ServiceSettings&, const json&)> set;
};

// The two member pointers name a section and a string inside it, so one template serves every
// section type. The setter is given the settings object on each call and keeps no reference to
// one.
template <class Section>
Field Text(Section ServiceSettings::*section, std::string Section::*field) {
    return {Field::Kind::Text, [section, field](ServiceSettings& s, const json& v) {
                (s.*section).*field = v.get<std::string>();
            }};
}

// Takes all slashes off the end, so a value ending in two of them loses both and a path can be
// appended with a single slash.
template <class Section>
Field Address(Section ServiceSettings::*section, std::string Section::*field) {
    return {Field::Kind::Address, [section, field](ServiceSettings& s, const json& v) {
                std::string address = v.get<std::string>();
                while (!address.empty() && address.back() == '/') address.pop_back();
                (s.*section).*field = address;
            }};
}

// Stores the text unchanged like Text, but carries the caller's kind so that Problem applies the
// stricter UUID or number check.
template <class Section>
Field Checked(Field::Kind kind, Section ServiceSettings::*section, std::string Section::*field) {
    return {kind, [section, field](ServiceSettings& s, const json& v) {
                (s.*section).*field = v.get<std::string>();
            }};
}

template <class Section>
Field Seconds(Section ServiceSettings::*section, float Section::*field) {
    return {Field::Kind::Seconds, [section, field](ServiceSettings& s, const json& v) {
                (s.*section).*field = float(v.get<double>());
            }};
}

// Every section and its fields. A later service adds its section here.
const std::map<std::string, std::map<std::string, Field>>& Sections() {
    // Built on the first call and shared from then on. The names here are the exact,
    // case-sensitive keys of the file, and a name not found here is reported as unknown.
    static const std::map<std::string, std::map<std::string, Field>> sections{
        {"advertising",
         {
             {"sdkKey", Text(&ServiceSettings::advertising, &AdSettings::sdkKey)},
             {"userId", Text(&ServiceSettings::advertising, &AdSettings::userId)},
             {"bannerAdUnitId", Text(&ServiceSettings::advertising, &AdSettings::bannerAdUnitId)},
             {"interstitialAdUnitId", Text(&ServiceSettings::advertising, &AdSettings::interstitialAdUnitId)},
             {"rewardedAdUnitId", Text(&ServiceSettings::advertising, &AdSettings::rewardedAdUnitId)},
             {"timer", Seconds(&ServiceSettings::advertising, &AdSettings::timer)},
             {"welcomeTimer", Seconds(&ServiceSettings::advertising, &AdSettings::welcomeTimer)},
         }},
        {"backend", {{"address", Address(&ServiceSettings::backend, &BackendSettings::address)}}},
        {"offerwall",
         {
             {"bitlabsUrl", Address(&ServiceSettings::offerwall, &OfferwallSettings::bitlabsUrl)},
             {"bitlabsToken",
              Checked(Field::Kind::Uuid, &ServiceSettings::offerwall, &OfferwallSettings::bitlabsToken)},
             {"toroxUrl", Address(&ServiceSettings::offerwall, &OfferwallSettings::toroxUrl)},
             {"toroxPublisherId", Checked(Field::Kind::Number, &ServiceSettings::offerwall,
                                          &OfferwallSettings::toroxPublisherId)},
             {"toroxPlacementId", Checked(Field::Kind::Number, &ServiceSettings::offerwall,
                                          &OfferwallSettings::toroxPlacementId)},
             {"ayetUrl", Address(&ServiceSettings::offerwall, &OfferwallSettings::ayetUrl)},
             {"ayetOfferwallId",
              Checked(Field::Kind::Number, &ServiceSettings::offerwall, &OfferwallSettings::ayetOfferwallId)},
         }},
    };
    return sections;
}

// Why the value cannot be the field's, or empty when it can.
std::string Problem(const Field& field, const json& value) {
    if (field.kind == Field::Kind::Text) return value.is_string() ? "" : "must be a text";
    if (field.kind == Field::Kind::Uuid || field.kind == Field::Kind::Number) {
        // Numbers are kept as text too: 123 without quotes is refused, while "123" is accepted.
        if (!value.is_string()) return "must be a text";
        const std::string text = value.get<std::string>();
        // Empty is accepted, so an account can be left unset.
        if (text.empty()) return "";
        const bool uuid = field.kind == Field::Kind::Uuid;
        bool ok = uuid ? text.size() == 36 : text.size() <= 18;
        for (size_t i = 0; ok && i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            // The dashes stand after 8, 12, 16 and 20 hex digits, which gives the usual 8-4-4-4-12
            // grouping. For a number no position counts as a dash, so each character must be a
            // digit.
            const bool dash = uuid && (i == 8 || i == 13 || i == 18 || i == 23);
            ok = dash ? c == '-' : (uuid ? std::isxdigit(c) != 0 : std::isdigit(c) != 0);
        }
        if (!ok)
            return uuid ? "must be a UUID (36 characters) or empty" : "must be a decimal number or empty";
        return "";
    }
    if (field.kind == Field::Kind::Address)
        return value.is_string() ? ServiceSettings::BackendAddressProblem(value.get<std::string>())
                                 : "must be a text";
    if (!value.is_number()) return "must be a number of seconds";
    const double seconds = value.get<double>();
    // Zero is refused along with negative values, so a clock cannot be switched off by setting it
    // to 0.
    if (!std::isfinite(seconds) || seconds <= 0.0 || seconds > 1e7) return "must be more than 0 seconds";
    return "";
}

}  // namespace

bool ServiceSettings::Read(const std::filesystem::path& file, ServiceSettings& settings,
                           std::vector<std::string>& errors) {
    // The caller's list may already hold messages, so success means that its length did not
    // change, not that it is empty.
    const size_t before = errors.size();
    const std::string name = file.string();
    const JsonResult parsed = Json::LoadFile(file);
    if (!parsed) {
        // The parser quotes what it read last, which may be part of a key.
        const std::string error = parsed.error;
        // If the marker is absent, find returns npos and substr keeps the whole message.
        errors.push_back(error.substr(0, error.find("; last read")));
        return false;
    }
    const json& root = *parsed.value;
    if (!root.is_object()) {
        errors.push_back(name + ": must hold an object with one section per service");
        return false;
    }
    // Fields are set on this copy, which starts from the current settings, so a field the file
    // leaves out keeps its value.
    ServiceSettings read = settings;
    for (const auto& [sectionName, section] : root.items()) {
        const auto known = Sections().find(sectionName);
        if (known == Sections().end()) {
            errors.push_back(name + ": unknown section \"" + sectionName + "\"");
            // Goes on to the next section instead of returning, so that one run reports the
            // problems of all sections.
            continue;
        }
        if (!section.is_object()) {
            errors.push_back(name + ": " + sectionName + " must be an object of settings");
            continue;
        }
        for (const auto& [fieldName, value] : section.items()) {
            const auto field = known->second.find(fieldName);
            if (field == known->second.end()) {
                errors.push_back(name + ": " + sectionName + ": unknown field \"" + fieldName + "\"");
                continue;
            }
            if (const std::string problem = Problem(field->second, value); !problem.empty()) {
                errors.push_back(name + ": " + sectionName + "." + fieldName + " " + problem);
                continue;
            }
            field->second.set(read, value);
        }
    }
    // The good fields of an override are kept; a content file with any error is not played.
    settings = read;
    return errors.size() == before;
}

bool ServiceSettings::Load(const std::filesystem::path& contentDir, const std::filesystem::path* dataDir,
                           ServiceSettings& settings, std::vector<std::string>& errors) {
    // The content file has to be read first, because the override is then laid over its values.
    if (!Read(contentDir / kFileName, settings, errors)) return false;
    if (!dataDir) return true;
    const std::filesystem::path override = *dataDir / kFileName;
    std::error_code ec;
    // With an error code passed, exists does not throw; a failed query returns false and counts as
    // no override.
    if (!std::filesystem::exists(override, ec)) return true;
    // A separate list keeps the override's problems out of errors, which therefore holds only
    // those of the content file.
    std::vector<std::string> problems;
    if (!Read(override, settings, problems))
        for (const std::string& p : problems) Log::Warn(p, "; that setting keeps its default");
    return true;
}

// Problem uses this for every address field, the offerwalls' included, not only the backend's.
std::string ServiceSettings::BackendAddressProblem(const std::string& address) {
    if (address.empty()) return "";
    const size_t scheme = address.find("://");
    // Text without the separator gives an empty name and fails the same test as a wrong scheme.
    // The comparison is case-sensitive, so "HTTP" is refused.
    const std::string name = scheme == std::string::npos ? "" : address.substr(0, scheme);
    if (name != "http" && name != "https") return "must start with http:// or https://";
    // Skips the three characters of the separator: with "https" scheme is 5, so the rest starts at
    // index 8. A slash right there means that the host is missing.
    const std::string rest = address.substr(scheme + 3);
    if (rest.empty() || rest[0] == '/') return "must name a host";
    for (char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '?' || c == '#')
            return "must not hold blanks, control characters, a query or a fragment";
    return "";
}

// Calls Read rather than Load, so an override in the data folder cannot change the result. The
// values start from the built-in defaults, and a setting the file leaves out is no error.
int CheckServices(const std::string& contentDir, std::ostream& out) {
    ServiceSettings settings;
    std::vector<std::string> errors;
    if (ServiceSettings::Read(std::filesystem::path(contentDir) / ServiceSettings::kFileName, settings,
                              errors)) {
        out << "services OK: " << Sections().size() << (Sections().size() == 1 ? " section" : " sections")
            << '\n';
        return 0;
    }
    for (const std::string& e : errors) out << e << '\n';
    return 1;
}

}  // namespace hm
