#include "submission/writer_frame.h"

#include "core/util/fixed_width.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/files/file_writing.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "platform/value/errors.h"
#include "submission/error_log.h"
#include "submission/gera_arquivo_txt.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace murav::submission {

namespace {

// Every record begins, and as a rule ends, with the run's six zeros.
constexpr int kMoldura = 6;

// A court file being written: created empty at once (replacing the last run's file, in
// whatever letter case it was spelled), then filled through a buffer so that a month of
// any size costs one write per block and no more memory than the block.
class ArquivoTexto {
 public:
  explicit ArquivoTexto(const QString& caminho) : file_(semAnterior(caminho)) { buffer_.reserve(kBloco + 1024); }
  // What was written stays on disk even when the writer fails halfway.
  ~ArquivoTexto() {
    try {
      if (!buffer_.isEmpty()) file_.write(buffer_);
    } catch (const std::exception&) {
    }
  }
  ArquivoTexto(const ArquivoTexto&) = delete;
  ArquivoTexto& operator=(const ArquivoTexto&) = delete;

  void escreve(QStringView registro) {
    buffer_ += text::toCp1252(registro);
    if (buffer_.size() >= kBloco) descarrega();
  }
  void fecha() {
    descarrega();
    file_.close();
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

  void descarrega() {
    // Taken out before the write: a block the disk refused is not tried again on the way out.
    const QByteArray bloco = std::exchange(buffer_, QByteArray());
    buffer_.reserve(kBloco + 1024);
    file_.write(bloco);
  }

  files::OutputFile file_;
  QByteArray buffer_;
};

QString formataCampo(const Campo& campo, const Linha& linha) {
  QString texto = campo.fonte(linha);
  for (const Passo& p : campo.passos) texto = p(texto);
  return CompletaEspacos(campo.largura, texto);
}

void registra(TdmGeraArquivoTxt& D, LogErros* log, const Regra& regra, const Linha& linha) {
  if (!log) throw Error(QStringLiteral("O arquivo não tem log de erros para a regra \"%1\"").arg(regra.ERRO));
  D.registraErro(*log, regra.SEQ, regra.TIPO, regra.ID(linha), regra.ERRO, regra.SOLUCAO);
}

}  // namespace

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

db::Query& Linha::consulta(const QString& sql) const {
  if (!consultas_) throw Error(QStringLiteral("Consulta por linha fora da escrita de um arquivo"));
  return consultas_->consulta(sql);
}

Value Linha::valor(QStringView nome) const {
  if (!derivados_.isEmpty()) {
    const auto it = derivados_.constFind(nome.toString().toUpper());
    if (it != derivados_.constEnd()) return *it;
  }
  return query_.field(nome);
}

void TdmGeraArquivoTxt::escreveArquivo(const DescricaoArquivo& arquivo, LogErros* cdsXML_Erros) {
  const QString caminho = CaminhoTXT + arquivo.nome;
  STATUS_TXT = QStringLiteral("1");
  try {
    ArquivoTexto saida(caminho);
    if (arquivo.statusInicialPulado && camposValidacao.CheckInicialAtivado) {
      STATUS_TXT = *arquivo.statusInicialPulado;
      saida.fecha();
      return;
    }
    // The file's reads, its query and each row's look-ups, share one read-only transaction
    // instead of one transaction per statement; what a row writes keeps a transaction of
    // its own. The scope ends that transaction however the file ends.
    db::ReadScope leitura(conexao());
    db::Query query(conexao(), arquivo.nome);
    query.setSql(arquivo.sql(*this));
    query.open();
    if (query.eof()) {
      STATUS_TXT = QStringLiteral("3");
      if (arquivo.semLinhas) registra(*this, cdsXML_Erros, *arquivo.semLinhas, Linha(query, *this));
      saida.fecha();
      return;
    }
    ARQUIVOEXPORTAR = true;
    ConsultasPorLinha consultas(*this);
    const QString moldura = CompletaEspacos(kMoldura, zeros);
    QString registro;
    registro.reserve(arquivo.largura + 2);
    while (!query.eof()) {
      Linha linha(query, *this, &consultas);
      if (arquivo.derivados) arquivo.derivados(linha);
      for (const Regra& regra : arquivo.regras) {
        if (!regra.falha(linha)) continue;
        registra(*this, cdsXML_Erros, regra, linha);
        STATUS_TXT = QStringLiteral("0");
      }
      registro = moldura;
      for (const Campo& campo : arquivo.campos) registro += formataCampo(campo, linha);
      if (arquivo.zerosNoFim) registro += moldura;
      if (arquivo.quebraDeLinha) registro += QLatin1String("\r\n");
      saida.escreve(registro);
      if (arquivo.somentePrimeiraLinha) break;
      query.next();
    }
    query.close();
    saida.fecha();
  } catch (const DatabaseError& e) {
    if (!db::isCancellation(e)) falhaEscrita(e);
    // The statement was cancelled because the program is ending: a file cut short must not
    // pass for a written one.
    QFile::remove(caminho);
    throw;
  } catch (const std::exception& e) {
    falhaEscrita(e);
  }
}

QString problemaDeLeiaute(const DescricaoArquivo& arquivo) {
  int proxima = kMoldura + 1;
  for (const Campo& c : arquivo.campos) {
    if (c.largura < 1) return QStringLiteral("campo na posição %1 sem largura").arg(c.pos);
    if (c.pos != proxima) return QStringLiteral("campo na posição %1, esperado na %2").arg(c.pos).arg(proxima);
    proxima += c.largura;
  }
  const int total = proxima - 1 + (arquivo.zerosNoFim ? kMoldura : 0);
  if (total != arquivo.largura)
    return QStringLiteral("os campos e a moldura somam %1, o registro tem %2").arg(total).arg(arquivo.largura);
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

}  // namespace fonte

namespace passo {

Passo limpaCampoTexto() {
  return [](const QString& t) { return LimpaCampoTexto(t); };
}

Passo retiraQuebraLinha() {
  return [](const QString& t) { return RetiraQuebraLinha(t); };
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

}  // namespace passo

QString filtroEmpresa(const TdmGeraArquivoTxt& D, const QString& alias) {
  return QString(D.FILTRO_EMPRESA).replace(QStringLiteral("TABEMPRESA"), alias);
}

QString filtroEmpresaColuna(const TdmGeraArquivoTxt& D, const QString& coluna) {
  return QString(D.FILTRO_EMPRESA).replace(QStringLiteral("TABEMPRESA.EMPRESA"), coluna);
}

bool emJaneiro(const TdmGeraArquivoTxt& D) { return D.sDtIni.mid(4, 2) == QLatin1String("01"); }

QString filtroDataInserir(const TdmGeraArquivoTxt& D, const QString& prefixo, const QString& coluna) {
  if (emJaneiro(D)) return {};
  return prefixo + QStringLiteral("(") + coluna + QStringLiteral(" >= ") + D.sDtIni + QStringLiteral(" AND ") +
         coluna + QStringLiteral("<= ") + D.sDtFim + QStringLiteral(")");
}

}  // namespace murav::submission
