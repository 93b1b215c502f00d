#include "comum/zip.hpp"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace comum::zip {

namespace {

std::string texto_do_codigo(int codigo) {
  zip_error_t e;
  zip_error_init_with_code(&e, codigo);
  std::string t = zip_error_strerror(&e);
  zip_error_fini(&e);
  return t;
}

std::string texto_do_erro(zip_error_t* e) { return zip_error_strerror(e); }

}  // namespace

void Leitor::Fechar::operator()(::zip* z) const { zip_discard(z); }

std::expected<Leitor, std::string> Leitor::abrir_bytes(std::string_view bytes) {
  zip_error_t erro;
  zip_error_init(&erro);
  zip_source_t* fonte = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &erro);
  if (!fonte) {
    auto t = texto_do_erro(&erro);
    zip_error_fini(&erro);
    return std::unexpected(t);
  }
  ::zip* z = zip_open_from_source(fonte, ZIP_RDONLY, &erro);
  if (!z) {
    auto t = texto_do_erro(&erro);
    zip_source_free(fonte);
    zip_error_fini(&erro);
    return std::unexpected(t);
  }
  zip_error_fini(&erro);
  return Leitor(z);
}

std::expected<Leitor, std::string> Leitor::abrir_arquivo(const std::filesystem::path& arquivo) {
  int codigo = 0;
  ::zip* z = zip_open(arquivo.c_str(), ZIP_RDONLY, &codigo);
  if (!z) return std::unexpected(texto_do_codigo(codigo));
  return Leitor(z);
}

std::uint64_t Leitor::quantidade() const {
  auto n = zip_get_num_entries(z_.get(), 0);
  return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

std::string Leitor::nome(std::uint64_t indice) const {
  const char* n = zip_get_name(z_.get(), indice, ZIP_FL_ENC_RAW);
  return n ? n : "";
}

std::uint64_t Leitor::tamanho_declarado(std::uint64_t indice) const {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z_.get(), indice, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return 0;
  return st.size;
}

std::expected<std::string, std::string> Leitor::ler(std::uint64_t indice, std::uint64_t maximo) const {
  zip_file_t* f = zip_fopen_index(z_.get(), indice, 0);
  if (!f) return std::unexpected(std::string(zip_strerror(z_.get())));
  std::string dados;
  // The declared size is only a first guess, and never a large one.
  dados.reserve(static_cast<size_t>(std::min<std::uint64_t>({tamanho_declarado(indice), maximo, 1u << 20})));
  char buf[65536];
  std::expected<std::string, std::string> r;
  while (dados.size() < maximo) {
    auto pedir = std::min<std::uint64_t>(sizeof buf, maximo - dados.size());
    auto n = zip_fread(f, buf, pedir);
    if (n < 0) {
      zip_error_t* e = zip_file_get_error(f);
      if (zip_error_code_system(e) == EINTR) {
        zip_file_error_clear(f);
        continue;
      }
      r = std::unexpected(std::string(zip_file_strerror(f)));
      break;
    }
    if (n == 0) break;
    dados.append(buf, static_cast<size_t>(n));
  }
  zip_fclose(f);
  if (!r) return r;
  return dados;
}

struct Escritor::Estado {
  zip_source_t* destino = nullptr;  // the memory the archive is written into
  ::zip* z = nullptr;
};

void Escritor::Apagar::operator()(Estado* e) const {
  if (e->z) zip_discard(e->z);
  if (e->destino) zip_source_free(e->destino);
  delete e;
}

std::expected<Escritor, std::string> Escritor::criar() {
  Escritor w;
  w.e_.reset(new Estado);
  zip_error_t erro;
  zip_error_init(&erro);
  w.e_->destino = zip_source_buffer_create(nullptr, 0, 0, &erro);
  if (w.e_->destino) {
    zip_source_keep(w.e_->destino);  // kept past zip_close to read the result
    w.e_->z = zip_open_from_source(w.e_->destino, ZIP_TRUNCATE, &erro);
    if (!w.e_->z) zip_source_free(w.e_->destino);  // the reference zip_open did not take
  }
  if (!w.e_->z) {
    auto t = texto_do_erro(&erro);
    zip_error_fini(&erro);
    return std::unexpected(t);
  }
  zip_error_fini(&erro);
  return w;
}

std::expected<void, std::string> Escritor::adicionar(std::string_view nome, std::string_view dados, int nivel) {
  if (!e_ || !e_->z) return std::unexpected(std::string("arquivo zip já terminado"));
  // libzip reads the data only when the archive is finished, so it gets its own copy.
  void* copia = std::malloc(dados.empty() ? 1 : dados.size());
  if (!copia) return std::unexpected(std::string(std::strerror(ENOMEM)));
  if (!dados.empty()) std::memcpy(copia, dados.data(), dados.size());
  zip_source_t* fonte = zip_source_buffer(e_->z, copia, dados.size(), 1);
  if (!fonte) {
    std::free(copia);
    return std::unexpected(std::string(zip_strerror(e_->z)));
  }
  auto i = zip_file_add(e_->z, std::string(nome).c_str(), fonte, ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE);
  if (i < 0) {
    zip_source_free(fonte);
    return std::unexpected(std::string(zip_strerror(e_->z)));
  }
  if (zip_set_file_compression(e_->z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE,
                               static_cast<zip_uint32_t>(nivel)) != 0)
    return std::unexpected(std::string(zip_strerror(e_->z)));
  return {};
}

std::expected<std::string, std::string> Escritor::terminar() {
  if (!e_ || !e_->z) return std::unexpected(std::string("arquivo zip já terminado"));
  if (zip_close(e_->z) != 0) return std::unexpected(std::string(zip_strerror(e_->z)));
  e_->z = nullptr;
  zip_source_t* s = e_->destino;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(s, &st) != 0 || zip_source_open(s) != 0)
    return std::unexpected(texto_do_erro(zip_source_error(s)));
  std::string bytes(static_cast<size_t>(st.size), '\0');
  auto n = bytes.empty() ? 0 : zip_source_read(s, bytes.data(), bytes.size());
  std::expected<std::string, std::string> r;
  if (n < 0 || static_cast<std::uint64_t>(n) != st.size)
    r = std::unexpected(texto_do_erro(zip_source_error(s)));
  else
    r = std::move(bytes);
  zip_source_close(s);
  return r;
}

}  // namespace comum::zip
