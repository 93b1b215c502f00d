#pragma once
// The JSON value types by name only, for headers that pass them by reference or declare
// functions returning them; the code that builds or walks a value includes comum/json.hpp.
#include <nlohmann/json_fwd.hpp>

namespace comum {

using json = nlohmann::json;
using json_ordenado = nlohmann::ordered_json;

}  // namespace comum
