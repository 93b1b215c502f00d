#pragma once
// The desktop clipboard (the CLIPBOARD selection), held by this process.
#include <string_view>

namespace sistema {

// Decodes the PNG image in `png` and offers it on the clipboard. Main thread only, with GTK
// started; false when the bytes are not a PNG image or there is no display.
bool copiar_imagem_png(std::string_view png);

}  // namespace sistema
