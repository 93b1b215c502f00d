#pragma once
// The error codes the launcher makes itself or acts on, named so that a misspelt one does not
// compile. Header only: the game launch names one without linking the API client.

namespace api::erro {

inline constexpr char sem_conexao[] = "sem_conexao";
inline constexpr char erro_interno[] = "erro_interno";
inline constexpr char sessao_expirada[] = "sessao_expirada";
inline constexpr char desafio_vencido[] = "desafio_vencido";
inline constexpr char codigo_errado_entre_de_novo[] = "codigo_errado_entre_de_novo";
inline constexpr char launcher_desatualizado[] = "launcher_desatualizado";
inline constexpr char caminho_invalido[] = "caminho_invalido";
inline constexpr char tipo_de_foto_invalido[] = "tipo_de_foto_invalido";
inline constexpr char corpo_grande_demais[] = "corpo_grande_demais";

}  // namespace api::erro
