#pragma once
// Matching trace events: by the FIELD=VALUE words of a script's wait-until, and
// by JSON excerpts (the e2e tests' `# expect:` lines).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// True when `event` is of kind `kind` ("ev") and every pair matches a field:
//   FIELD=VALUE   a string field equals VALUE as written; any other field equals
//                 VALUE read as JSON (1, 0.5, true, null, "text")
//   FIELD~=TEXT   a string field contains TEXT
// A pair whose field the event lacks does not match.
bool EventMatches(const nlohmann::ordered_json& event, std::string_view kind,
                  const std::vector<std::pair<std::string, std::string>>& fields);

// True when `pattern` is an excerpt of `value`: objects match when every member
// of the pattern matches the member of the same name, arrays element by element
// with the same length, numbers by value (1 matches 1.0), the rest by equality.
bool JsonContains(const nlohmann::ordered_json& value, const nlohmann::ordered_json& pattern);

}  // namespace engine
