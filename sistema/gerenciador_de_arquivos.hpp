#pragma once
// The desktop's file manager: a folder, or a file selected in its folder. Asked over the
// session bus (org.freedesktop.FileManager1) when the desktop offers it, else xdg-open is
// started on the folder. Neither waits for the file manager to finish.
#include <expected>
#include <filesystem>
#include <string>

namespace sistema {

// The error is the text of the failure to start the file manager.
std::expected<void, std::string> mostrar_pasta(const std::filesystem::path& pasta);
std::expected<void, std::string> mostrar_arquivo(const std::filesystem::path& arquivo);

}  // namespace sistema
