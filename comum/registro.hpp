#pragma once
// The launcher's diagnostics: one line on standard error per event, "[area] what happened".
// A player's log (or a test's output) then tells which part spoke, and no line is split by
// another thread's.
#include <string_view>

namespace comum {

// Writes "[area] mensagem\n" in a single write; line breaks inside the message become spaces,
// so one event is always one line.
void registrar(std::string_view area, std::string_view mensagem);

}  // namespace comum
