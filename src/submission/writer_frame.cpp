#include "submission/writer_frame.h"

#include "core/util/fixed_width.h"
#include "platform/db/connection.h"
#include "platform/db/dataset/client_dataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction_guard.h"
#include "platform/files/file_writing.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "platform/value/errors.h"
#include "submission/error_log.h"
#include "submission/gera_arquivo_txt.h"

#include <QFile>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace murav::submission {

namespace {

// Every record begins, and as a rule ends, with the run's six zeros.
constexpr int kMoldura = 6;

QString formataCampo(const Campo& campo, const Linha& linha) {
  QString texto = campo.fonte(linha);
  for (const Passo& p : campo.passos) texto = p(texto);
  // A record is one line: a line break that a stored text keeps (a programme's objectives
  // typed on several lines) would cut it in two.
  texto.replace(u'\r', u' ').replace(u'\n', u' ');
  return CompletaEspacos(campo.largura, texto);
}

// The failure rule of every writer: a cause ends the run with the run's causes so far; a
// statement cancelled because the program is ending removes the file begun, which must not
// pass for a written one, and lets the cancellation through for the run to stop on.
template <class Escrita>
void comRegraDeFalha(TdmGeraArquivoTxt& D, const QString& caminho, Escrita&& escrita) {
  try {
    escrita();
  } catch (const DatabaseError& e) {
    if (!db::isCancellation(e)) D.falhaEscrita(e);
    QFile::remove(caminho);
    throw;
  } catch (const FalhaEscrita&) {
    throw;
  } catch (const std::exception& e) {
    D.falhaEscrita(e);
  }
}

QString problemaDosCampos(const std::vector<Campo>& campos, const DescricaoArquivo& arquivo) {
  int proxima = kMoldura + 1;
  for (const Campo& c : campos) {
    if (c.largura < 1) return QStringLiteral("campo na posição %1 sem largura").arg(c.pos);
    if (c.pos != proxima) return QStringLiteral("campo na posição %1, esperado na %2").arg(c.pos).arg(proxima);
    proxima += c.largura;
  }
  const int total = proxima - 1 + (arquivo.zerosNoFim ? kMoldura : 0);
  if (total != arquivo.largura)
    return QStringLiteral("os campos e a moldura somam %1, o registro tem %2").arg(total).arg(arquivo.largura);
  return {};
}

}  // namespace

// A court file being written: created empty at once (replacing the last run's file, in
// whatever letter case it was spelled), then filled through a buffer so that a month of
// any size costs one write per block and no more memory than the block.
class EscritaArquivo::Saida {
 public:
  explicit Saida(const QString& caminho) : file_(semAnterior(caminho)) { buffer_.reserve(kBloco + 1024); }
  // What was written stays on disk even when the writer fails halfway.
  ~Saida() {
    try {
      if (!buffer_.isEmpty()) file_.write(buffer_);
    } catch (const std::exception&) {
    }
  }
  Saida(const Saida&) = delete;
  Saida& operator=(const Saida&) = delete;

  void escreve(QStringView registro) {
    buffer_ += text::toCp1252(registro);
    if (buffer_.size() >= kBloco) descarrega();
  }
  void fecha() {
    descarrega();
    file_.close();
  }
  void descarrega() {
    // Taken out before the write: a block the disk refused is not tried again on the way out.
    const QByteArray bloco = std::exchange(buffer_, QByteArray());
    buffer_.reserve(kBloco + 1024);
    file_.write(bloco);
  }

 private:
  static constexpr qsizetype kBloco = 256 * 1024;

  // The path, once the last run's file is gone in whatever letter case it was spelled.
  static QString semAnterior(const QString& caminho) {
    const QFileInfo info(caminho);
    const QString existente = files::findEntry(info.path(), info.fileName());
    if (QFileInfo::exists(existente) && !QFile::remove(existente))
      throw Error(QStringLiteral("Não foi possível apagar o arquivo %1").arg(existente));
    return caminho;
  }

  files::OutputFile file_;
  QByteArray buffer_;
};

ConsultasPorLinha::ConsultasPorLinha(TdmGeraArquivoTxt& D) : D_(D) {}

ConsultasPorLinha::~ConsultasPorLinha() = default;

db::Query& ConsultasPorLinha::consulta(const QString& sql) {
  std::shared_ptr<db::Query>& q = consultas_[sql];
  if (!q) {
    q = std::make_shared<db::Query>(D_.conexao());
    q->setSql(sql);
  }
  q->close();
  return *q;
}

Linha::Linha(const db::Query& query, EscritaArquivo& arquivo) : query_(query), arquivo_(arquivo), D(arquivo.D) {}

db::Query& Linha::consulta(const QString& sql) const { return arquivo_.consultas_.consulta(sql); }

Value Linha::valor(QStringView nome) const {
  if (!derivados_.isEmpty()) {
    const auto it = derivados_.constFind(nome.toString().toUpper());
    if (it != derivados_.constEnd()) return *it;
  }
  return query_.field(nome);
}

Value Linha::lembrado(QStringView nome) const { return arquivo_.lembrados_.value(nome.toString().toUpper()); }

void Linha::lembra(const QString& nome, const Value& v) { arquivo_.lembrados_.insert(nome.toUpper(), v); }

int Linha::registro() const { return arquivo_.registros_ + 1; }

EscritaArquivo::EscritaArquivo(TdmGeraArquivoTxt& D, const DescricaoArquivo& descricao, LogErros* log,
                               std::function<void(const QString&)> lblStatus)
    : D(D),
      descricao(descricao),
      log_(log),
      lblStatus_(std::move(lblStatus)),
      saida_(std::make_unique<Saida>(D.CaminhoTXT + descricao.nome)),
      consultas_(D),
      moldura_(CompletaEspacos(kMoldura, D.zeros)) {
  registro_.reserve(descricao.largura + 2);
}

EscritaArquivo::~EscritaArquivo() = default;

void EscritaArquivo::registra(const Regra& regra, const Linha& linha) {
  if (!log_)
    throw Error(QStringLiteral("O arquivo não tem log de erros para a regra \"%1\"").arg(regra.ERRO.nome()));
  D.registraErro(*log_, regra.SEQ, regra.TIPO, regra.ID(linha), regra.ERRO(linha), regra.SOLUCAO(linha));
  status() = QStringLiteral("0");
}

void EscritaArquivo::escreve() {
  if (descricao.pulaArquivo) {
    if (const std::optional<QString> s = descricao.pulaArquivo(D)) {
      status() = *s;
      fecha();
      return;
    }
  }
  if (descricao.exporta == Exporta::Sempre) D.ARQUIVOEXPORTAR = true;
  // A file that writes in one transaction: every statement below joins it; leaving on a
  // failure rolls it back.
  std::optional<db::TransactionGuard> gravacao;
  if (descricao.gravaEmUmaTransacao) gravacao.emplace(D.conexao(), TdmGeraArquivoTxt::kEsperaCurta);
  // The file's reads, its query, each row's look-ups and its further statements, share one
  // transaction instead of one per statement: the file's own above, or a read-only one, in
  // which case what the file writes (in its preparation or for a row) keeps a transaction of
  // its own. The scope ends that transaction however the file ends.
  db::ReadScope leitura(D.conexao());
  if (descricao.preparo) descricao.preparo(*this);

  db::Query query(D.conexao(), descricao.nome);
  query.setSql(descricao.sql(D));
  query.open();
  // The copy for a later file is there, empty, before the rows are looked at: a month
  // without rows hands on an empty set, never the last run's.
  db::ClientDataSet* copia = descricao.guardaLinhas ? &(D.*descricao.guardaLinhas) : nullptr;
  DataPacket copiadas;
  if (copia) {
    copiadas.fields = query.fields();
    copia->close();
    copia->setData(copiadas);
  }
  const bool comLinhas = !query.eof();
  if (!comLinhas) {
    const Vazio vazio = descricao.semLinhas ? descricao.semLinhas(D) : Vazio{};
    if (vazio.erro) registra(*vazio.erro, Linha(query, *this));
    status() = vazio.status;
  } else {
    if (descricao.exporta == Exporta::ComLinhas) D.ARQUIVOEXPORTAR = true;
    const int colunas = int(copiadas.fields.size());
    while (!query.eof()) {
      if (copia) {
        QList<Value> valores;
        valores.reserve(colunas);
        for (int i = 0; i < colunas; ++i) valores.append(query.field(i));
        copiadas.rows.append(std::move(valores));
      }
      Linha linha(query, *this);
      escreveLinha(linha);
      if (descricao.somentePrimeiraLinha) break;
      query.next();
    }
  }
  query.close();
  if (copia && comLinhas) copia->setData(copiadas);

  for (const Passagem& p : descricao.seguintes)
    if (comLinhas || !p.somenteComLinhas) percorre(p);
  fecha();
  if (gravacao) gravacao->commit();
}

void EscritaArquivo::escreveLinha(Linha& linha) {
  try {
    if (descricao.derivados) descricao.derivados(linha);
    if (descricao.pulaLinha && descricao.pulaLinha(linha)) return;
    for (const Regra& regra : descricao.regras)
      if (regra.falha(linha)) registra(regra, linha);
    escreveRegistro(descricao.campos, linha);
  } catch (const FalhaEscrita&) {
    throw;
  } catch (const DatabaseError& e) {
    if (!descricao.falhaNaLinha || db::isCancellation(e)) throw;
    descricao.falhaNaLinha(linha, e);
  } catch (const std::exception& e) {
    if (!descricao.falhaNaLinha) throw;
    descricao.falhaNaLinha(linha, e);
  }
}

void EscritaArquivo::escreveRegistro(const std::vector<Campo>& campos, const Linha& linha) {
  // The whole record is made before any of it goes to the file: a field that fails leaves
  // no part of its record behind.
  registro_ = moldura_;
  for (const Campo& campo : campos) registro_ += formataCampo(campo, linha);
  if (descricao.zerosNoFim) registro_ += moldura_;
  if (descricao.quebraDeLinha) registro_ += QLatin1String("\r\n");
  saida_->escreve(registro_);
  // A file that goes on past a row it cannot write sends each record to the disk at once:
  // a write the disk refuses is then that row's failure alone, never that of a block of
  // earlier rows lost with it.
  if (descricao.falhaNaLinha) saida_->descarrega();
  ++registros_;
}

bool EscritaArquivo::percorre(const Passagem& passagem) {
  db::Query query(D.conexao(), descricao.nome);
  query.setSql(passagem.sql(D));
  query.open();
  const bool comLinhas = !query.eof();
  for (; !query.eof(); query.next()) {
    Linha linha(query, *this);
    if (passagem.derivados) passagem.derivados(linha);
    for (const Regra& regra : passagem.regras)
      if (regra.falha(linha)) registra(regra, linha);
  }
  if (comLinhas && !passagem.total.empty()) escreveRegistro(passagem.total, Linha(query, *this));
  query.close();
  return comLinhas;
}

void EscritaArquivo::fecha() { saida_->fecha(); }

void TdmGeraArquivoTxt::escreveArquivo(const DescricaoArquivo& arquivo, LogErros* cdsXML_Erros,
                                       const std::function<void(const QString&)>& lblStatus) {
  this->*arquivo.status = QStringLiteral("1");
  comRegraDeFalha(*this, CaminhoTXT + arquivo.nome, [&] {
    EscritaArquivo escrita(*this, arquivo, cdsXML_Erros, lblStatus);
    escrita.escreve();
  });
}

void executaEscritor(TdmGeraArquivoTxt& D, const QString& nome, const Escritor& escritor,
                     const ArgumentosEscritor& argumentos) {
  comRegraDeFalha(D, D.CaminhoTXT + nome, [&] { escritor(D, argumentos); });
}

QString problemaDeLeiaute(const DescricaoArquivo& arquivo) {
  QString problema = problemaDosCampos(arquivo.campos, arquivo);
  if (!problema.isEmpty()) return problema;
  for (const Passagem& p : arquivo.seguintes) {
    if (p.total.empty()) continue;
    problema = problemaDosCampos(p.total, arquivo);
    if (!problema.isEmpty()) return QStringLiteral("registro de total: ") + problema;
  }
  return {};
}

namespace fonte {

Fonte coluna(const QString& nome) {
  return [nome](const Linha& l) { return l.texto(nome); };
}

Fonte colunaOu(const QString& nome, const QString& seVazio) {
  return [nome, seVazio](const Linha& l) {
    const QString t = l.texto(nome);
    return t.isEmpty() ? seVazio : t;
  };
}

Fonte dataDDMMAAAA(const QString& nome) {
  return [nome](const Linha& l) { return DataDDMMAAAA(l.data(nome)); };
}

Fonte exercicio() {
  return [](const Linha& l) { return l.D.Mexer; };
}

Fonte textoOuVazio(const QString& nome) {
  return [nome](const Linha& l) { return TdmGeraArquivoTxt::textoOuVazio(l.texto(nome)); };
}

Fonte constante(const QString& texto) {
  return [texto](const Linha&) { return texto; };
}

Fonte numeroComExercicio(const QString& nome) {
  return [nome](const Linha& l) { return NumeroSemPonto(l.texto(nome), 5) + l.D.Mexer; };
}

Fonte valor(const QString& nome) {
  return [nome](const Linha& l) { return ValorSemPonto(FormataDecimais(l.valor(nome).asDecimal(), 2), 16); };
}

namespace {
QString textoComSinal(const Value& v) { return ValorSemPontoComSinal(FormataDecimais(v.asDecimal(), 2), 16); }
}  // namespace

Fonte valorComSinal(const QString& nome) {
  return [nome](const Linha& l) { return textoComSinal(l.valor(nome)); };
}

Fonte lembradoComSinal(const QString& nome) {
  return [nome](const Linha& l) { return textoComSinal(l.lembrado(nome)); };
}

Fonte anoDaData(const QString& nome) {
  return [nome](const Linha& l) {
    const QDate d = l.data(nome);
    // An empty date is no year; day zero's 1899 would pass for one.
    return DataValida(d) ? QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')) : QStringLiteral("0000");
  };
}

Fonte numeroDoEmpenho(const QString& nome) {
  return [nome](const Linha& l) { return TdmGeraArquivoTxt::DEVOLVE_NEMPG(l.texto(nome), l.D.TipoNEMPG); };
}

Fonte numeroDoRegistro() {
  return [](const Linha& l) { return QString::number(l.registro()); };
}

Fonte fonteDorv(const QString& nome) {
  return [nome](const Linha& l) { return l.D.devolveFonteDorv(l.texto(nome)); };
}

Fonte zeros() {
  return [](const Linha& l) { return l.D.zeros; };
}

}  // namespace fonte

namespace passo {

Passo limpaCampoTexto() {
  return [](const QString& t) { return LimpaCampoTexto(t); };
}

Passo retiraQuebraLinha() {
  return [](const QString& t) { return RetiraQuebraLinha(t); };
}

Passo soNumeros() {
  return [](const QString& t) { return SoNumeros(t); };
}

Passo primeiros(int n) {
  return [n](const QString& t) { return t.left(n); };
}

Passo numeroSemPonto(int largura) {
  return [largura](const QString& t) { return NumeroSemPonto(t, largura); };
}

Passo completaZerosEsquerda(int largura) {
  return [largura](const QString& t) { return CompletaZerosEsquerda(t, largura); };
}

Passo completaZerosDireita(int largura) {
  return [largura](const QString& t) { return CompletaZerosDireita(t, largura); };
}

Passo seVazio(const QString& texto) {
  return [texto](const QString& t) { return t.isEmpty() ? texto : t; };
}

}  // namespace passo

namespace condicao {

Condicao vazio(const QString& nome) {
  return [nome](const Linha& l) { return l.texto(nome).isEmpty(); };
}

Condicao cpfInvalido(const QString& nome) {
  return [nome](const Linha& l) {
    l.D.EvCheckCPF1.setCPF(l.texto(nome).trimmed());
    return !l.D.EvCheckCPF1.Valid();
  };
}

Condicao cnpjInvalido(const QString& nome) {
  return [nome](const Linha& l) {
    l.D.EvCheckCNPJ1.setCNPJ(l.texto(nome).trimmed());
    return !l.D.EvCheckCNPJ1.Valid();
  };
}

}  // namespace condicao

namespace pulo {

std::function<std::optional<QString>(const TdmGeraArquivoTxt&)> iniciaisNaoExportados(const QString& status) {
  return [status](const TdmGeraArquivoTxt& D) -> std::optional<QString> {
    if (D.camposValidacao.CheckInicialAtivado) return status;
    return std::nullopt;
  };
}

std::function<std::optional<QString>(const TdmGeraArquivoTxt&)> foraDeJaneiro(const QString& status) {
  return [status](const TdmGeraArquivoTxt& D) -> std::optional<QString> {
    if (!emJaneiro(D)) return status;
    return std::nullopt;
  };
}

}  // namespace pulo

QString filtroEmpresa(const TdmGeraArquivoTxt& D, const QString& alias) {
  return QString(D.FILTRO_EMPRESA).replace(QStringLiteral("TABEMPRESA"), alias);
}

QString filtroEmpresaColuna(const TdmGeraArquivoTxt& D, const QString& coluna) {
  return QString(D.FILTRO_EMPRESA).replace(QStringLiteral("TABEMPRESA.EMPRESA"), coluna);
}

QString mesDoPeriodo(const TdmGeraArquivoTxt& D) {
  // sDtIni is "'01.mm.yyyy'", quotes included.
  return QStringLiteral("%1").arg(D.sDtIni.mid(4, 2).toInt(), 2, 10, QLatin1Char('0'));
}

bool emJaneiro(const TdmGeraArquivoTxt& D) { return mesDoPeriodo(D) == QLatin1String("01"); }

QString filtroDataInserir(const TdmGeraArquivoTxt& D, const QString& prefixo, const QString& coluna) {
  if (emJaneiro(D)) return {};
  return prefixo + QStringLiteral("(") + coluna + QStringLiteral(" >= ") + D.sDtIni + QStringLiteral(" AND ") +
         coluna + QStringLiteral("<= ") + D.sDtFim + QStringLiteral(")");
}

QString ordem(int colunas, const QStringList& primeiras) {
  QStringList chaves = primeiras;
  for (int c = 1; c <= colunas; ++c)
    if (!primeiras.contains(QString::number(c))) chaves << QString::number(c);
  return QStringLiteral(" ORDER BY ") + chaves.join(QStringLiteral(", "));
}

QString periodo(const TdmGeraArquivoTxt& D, const QString& coluna) {
  return QStringLiteral("(") + coluna + QStringLiteral(" >= ") + D.sDtIni + QStringLiteral(" AND ") + coluna +
         QStringLiteral(" <= ") + D.sDtFim + QStringLiteral(")");
}

}  // namespace murav::submission
