/*
 * Reads, checks and saves the launcher's preference record. Reading is lenient: a text of the
 * wrong shape gives the defaults, and a value out of range is dropped alone. A change from the
 * page is strict: it is applied to a copy of the stored record, and the first bad member ends the
 * call before anything is written. Both paths go through normalizar_preferencias, as does each
 * write, so the limits hold in the file and in the returned record.
 */
#include "jogo/preferencias.hpp"

#include <limits>
#include <system_error>

#include "comum/arquivos.hpp"
#include "comum/json.hpp"
#include "jogo/propriedades.hpp"

namespace jogo {

namespace fs = std::filesystem;
using comum::json;
using comum::json_ordenado;

namespace {

// Bounds of the config_jogo backup, applied in normalizar_preferencias; the key and value limits
// are in bytes.
constexpr size_t MAX_ENTRADAS_BACKUP = 400;
constexpr size_t MAX_CHAVE_BACKUP = 80;
constexpr size_t MAX_VALOR_BACKUP = 400;

// The same inclusive range memoria_do_jogo clamps to, but here a value outside it is dropped or
// refused, not moved to the nearest end.
bool memoria_valida(std::uint64_t v) { return v >= 1024 && v <= 4096; }

// The range is checked before the cast, which would otherwise wrap: 4294968320 would turn into
// 1024 and pass as a valid heap size. Signed and unsigned numbers are stored differently, so each
// is read in its own type.
std::optional<std::uint32_t> u32(const json& v) {
  if (!comum::e_inteiro_json(v)) return std::nullopt;
  if (v.is_number_unsigned()) {
    auto n = v.get<std::uint64_t>();
    if (n > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(n);
  }
  auto n = v.get<std::int64_t>();
  if (n < 0 || n > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

// Reads an optional member: absent keeps the default; false when the type is wrong.
template <class F>
bool membro(const json& obj, const char* nome, F&& ler) {
  auto it = obj.find(nome);
  return it == obj.end() || ler(*it);
}

// Unset values are written as null, which preferencias_de_texto reads back as unset. config_jogo
// is an object even without the backup, because the reader refuses null there.
json_ordenado para_json(const Preferencias& p, bool com_backup) {
  json_ordenado o = json_ordenado::object();
  o["versao"] = p.versao;
  o["migrado_do_navegador"] = p.migrado_do_navegador;
  o["memoria_mb"] = comum::ou_nulo(p.memoria_mb);
  o["trilho_recolhido"] = comum::ou_nulo(p.trilho_recolhido);
  o["lembrar_email"] = comum::ou_nulo(p.lembrar_email);
  o["email"] = comum::ou_nulo(p.email);
  o["skin_escolhida"] = comum::ou_nulo(p.skin_escolhida);
  json_ordenado backup = json_ordenado::object();
  if (com_backup)
    for (auto& [k, v] : p.config_jogo) backup[k] = v;
  o["config_jogo"] = std::move(backup);
  return o;
}

}  // namespace

// A plausibility check, not a full address grammar: "a@b" passes and "a b@c" does not. Outer
// spaces are ignored here, so whoever stores the text has to trim it.
bool email_valido(std::string_view texto) {
  std::string_view t = aparar(texto);
  if (t.empty() || t.size() > 254 || t.find('@') == std::string_view::npos) return false;
  size_t pos = 0;
  // Walks code points, not bytes, so that spaces and control characters outside ASCII are found
  // too.
  while (pos < t.size()) {
    char32_t c = proximo_codigo(t, pos);
    if (espaco_unicode(c) || c <= 0x1F || (c >= 0x7F && c <= 0x9F)) return false;
  }
  return true;
}

bool skin_escolhida_valida(std::string_view texto) {
  if (texto.empty() || texto.size() > 64) return false;
  for (char c : texto) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Repairs instead of refusing: a bad optional value becomes unset and the rest of the record
// survives. The version is set to 1 whatever was read.
Preferencias normalizar_preferencias(Preferencias p) {
  p.versao = 1;
  if (p.memoria_mb && !memoria_valida(*p.memoria_mb)) p.memoria_mb.reset();
  if (p.email && !email_valido(*p.email)) p.email.reset();
  if (p.skin_escolhida && !skin_escolhida_valida(*p.skin_escolhida)) p.skin_escolhida.reset();
  // A backup of 401 entries is dropped whole rather than cut to an arbitrary part; one of 400 is
  // kept and filtered entry by entry. Empty values are allowed, empty keys are not.
  if (p.config_jogo.size() > MAX_ENTRADAS_BACKUP) {
    p.config_jogo.clear();
  } else {
    std::erase_if(p.config_jogo, [](const auto& e) {
      return e.first.empty() || e.first.size() > MAX_CHAVE_BACKUP || e.second.size() > MAX_VALOR_BACKUP;
    });
  }
  return p;
}

// Checks types only and leaves ranges to normalizar_preferencias: memoria_mb 8192 is accepted here
// and dropped there, while the text "8192" refuses the whole record. Unknown members are ignored.
std::optional<Preferencias> preferencias_de_texto(std::string_view texto) {
  auto lido = comum::ler_json_estrito(texto);
  if (!lido || !lido->is_object()) return std::nullopt;
  const json& o = *lido;
  Preferencias p;
  // The returned reader keeps a reference to a field of `p`, which outlives the chain of calls
  // below. Null counts as valid and leaves the field unset.
  auto booleano_ou_nulo = [](std::optional<bool>& destino) {
    return [&destino](const json& v) {
      if (v.is_null()) return true;
      if (!v.is_boolean()) return false;
      destino = v.get<bool>();
      return true;
    };
  };
  auto texto_ou_nulo = [](std::optional<std::string>& destino) {
    return [&destino](const json& v) {
      if (v.is_null()) return true;
      if (!v.is_string()) return false;
      destino = v.get<std::string>();
      return true;
    };
  };
  // The chain stops at the first member of the wrong type; `p` may then be half filled, and it is
  // discarded.
  bool ok =
      membro(o, "versao",
             [&](const json& v) {
               auto n = u32(v);
               if (n) p.versao = *n;
               return n.has_value();
             }) &&
      membro(o, "migrado_do_navegador",
             [&](const json& v) {
               if (!v.is_boolean()) return false;
               p.migrado_do_navegador = v.get<bool>();
               return true;
             }) &&
      membro(o, "memoria_mb",
             [&](const json& v) {
               if (v.is_null()) return true;
               auto n = u32(v);
               p.memoria_mb = n;
               return n.has_value();
             }) &&
      membro(o, "trilho_recolhido", booleano_ou_nulo(p.trilho_recolhido)) &&
      membro(o, "lembrar_email", booleano_ou_nulo(p.lembrar_email)) && membro(o, "email", texto_ou_nulo(p.email)) &&
      membro(o, "skin_escolhida", texto_ou_nulo(p.skin_escolhida)) && membro(o, "config_jogo", [&](const json& v) {
        if (!v.is_object()) return false;
        for (auto& [k, valor] : v.items()) {
          if (!valor.is_string()) return false;
          p.config_jogo[k] = valor.get<std::string>();
        }
        return true;
      });
  if (!ok) return std::nullopt;
  return p;
}

std::string texto_de_preferencias(const Preferencias& p) { return comum::escrever_json_bonito(para_json(p, true)); }

json_ordenado para_json(const Preferencias& p) { return para_json(p, false); }

Preferencias ler_arquivo_preferencias(const sistema::Raiz& raiz) {
  auto texto = comum::ler_arquivo(raiz.preferencias());
  std::optional<Preferencias> p;
  if (texto) p = preferencias_de_texto(*texto);
  // A failed read and a refused text both leave `p` empty and so end in the defaults.
  return normalizar_preferencias(p.value_or(Preferencias{}));
}

std::expected<void, std::string> gravar_arquivo_preferencias(const sistema::Raiz& raiz, const Preferencias& p) {
  if (auto r = comum::criar_pastas(raiz.pasta()); !r) return r;
  // Normalised here as well, so a caller that builds its own record cannot save values outside the
  // limits.
  return comum::substituir_arquivo(raiz.preferencias(), raiz.preferencias_temporario(),
                                   texto_de_preferencias(normalizar_preferencias(p)), comum::Enlace::seguir);
}

// Members missing from the change keep their stored values. The whole record is read and later
// rewritten without taking a lock, so callers must keep two changes from overlapping.
std::expected<Preferencias, std::string> aplicar_mudanca_preferencias(const sistema::Raiz& raiz, const json& mudanca) {
  Preferencias p = ler_arquivo_preferencias(raiz);
  if (!mudanca.is_object()) return std::unexpected(std::string("preferências: esperava um objeto"));
  // The members arrive in byte order of their names (the object is a sorted map).
  for (auto& [nome, v] : mudanca.items()) {
    if (nome == "email") {
      if (v.is_null()) p.email.reset();
      else if (v.is_string() && aparar(v.get_ref<const std::string&>()).empty()) p.email.reset();
      else if (v.is_string() && email_valido(v.get_ref<const std::string&>()))
        p.email = std::string(aparar(v.get_ref<const std::string&>()));
      else return std::unexpected(std::string("email: inválido"));
    } else if (nome == "memoria_mb") {
      // Null is no integer, so this member can be changed but not cleared; the three switches
      // below refuse null as well.
      auto n = u32(v);
      if (!n || !memoria_valida(*n)) return std::unexpected(std::string("memoria_mb: de 1024 a 4096"));
      p.memoria_mb = *n;
    } else if (nome == "lembrar_email" || nome == "trilho_recolhido" || nome == "migrado_do_navegador") {
      if (!v.is_boolean()) return std::unexpected(nome + ": true ou false");
      bool b = v.get<bool>();
      if (nome == "lembrar_email") p.lembrar_email = b;
      else if (nome == "trilho_recolhido") p.trilho_recolhido = b;
      else p.migrado_do_navegador = b;
    } else if (nome == "skin_escolhida") {
      // Only null clears the choice; an empty text is refused, unlike for the e-mail.
      if (v.is_null()) p.skin_escolhida.reset();
      else if (v.is_string() && skin_escolhida_valida(v.get_ref<const std::string&>()))
        p.skin_escolhida = v.get<std::string>();
      else return std::unexpected(std::string("skin_escolhida: inválida"));
    } else {
      // versao and config_jogo end here too, so a change cannot set them. Members already applied
      // to `p` are lost with the refusal.
      return std::unexpected("preferências: chave desconhecida (" + nome + ")");
    }
  }
  // Normalised before the save so that the record returned equals the one written.
  p = normalizar_preferencias(std::move(p));
  if (auto r = gravar_arquivo_preferencias(raiz, p); !r) return std::unexpected(r.error());
  return p;
}

}  // namespace jogo
