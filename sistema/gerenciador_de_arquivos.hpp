#pragma once
// The desktop's file manager: a folder, or a file selected in its folder. Asked over the
// session bus (org.freedesktop.FileManager1) when the desktop offers it, else xdg-open is
// started on the folder when the desktop has a program for folders (without one, xdg-open
// falls back to a web browser). Neither waits for the file manager to finish.
#include <expected>
#include <filesystem>
#include <string>

namespace sistema {

inline constexpr const char* SEM_GERENCIADOR =
    "Não consegui abrir a pasta: não há um gerenciador de arquivos instalado.";

// The error is the text of the failure to start the file manager.
std::expected<void, std::string> mostrar_pasta(const std::filesystem::path& pasta);
std::expected<void, std::string> mostrar_arquivo(const std::filesystem::path& arquivo);

}  // namespace sistema
