/*
 * Implements the shared frame of the statutory report modules: period dates read and written as
 * "dd.mm.yyyy", the company row the headers read, lookups read once before a report's rows (sums
 * per key, sums per balance code, names per key) and ConsultaRelatorio, a data source that streams
 * a statement's rows and adds computed fields. Every statement read row by row goes through
 * leLinhas or ConsultaRelatorio::next, which stop between rows when the session is interrupted.
 * TdmRelatorio::imprime ties it together through comDadosPreparados: company row, the module's
 * prepara, template, header handler, preview, imprimeSeguintes, and fecha on every exit.
 */
#include "reports/frame/report_module.h"

#include "core/database/location_codes.h"
#include "core/database/main_data_module.h"
#include "core/program/person.h"
#include "core/program/program.h"
#include "platform/report/display_format.h"
#include "platform/text/database_text.h"
#include "platform/value/errors.h"
#include "reports/frame/annex_layout.h"

#include <QRegularExpression>

#include <algorithm>

namespace murav::reports {

// The pattern needs exactly two, two and four digits around dots after trimming; QDate then
// rejects impossible days, so "31.02.2024" matches the pattern and still throws, as a text that
// does not match does.
QDate dataDoPeriodo(const QString& texto) {
  static const QRegularExpression forma(QStringLiteral("^(\\d{2})\\.(\\d{2})\\.(\\d{4})$"));
  const QRegularExpressionMatch m = forma.match(texto.trimmed());
  const QDate data = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()) : QDate();
  if (!data.isValid()) throw Error(QStringLiteral("'%1' não é uma data válida do período.").arg(texto));
  return data;
}

// Each part is zero-padded, so 5 March 2024 gives "05.03.2024", the form dataDoPeriodo reads back.
QString textoDoPeriodo(const QDate& data) {
  return QStringLiteral("%1.%2.%3")
      .arg(data.day(), 2, 10, QLatin1Char('0'))
      .arg(data.month(), 2, 10, QLatin1Char('0'))
      .arg(data.year(), 4, 10, QLatin1Char('0'));
}

// The month is checked before the year, so a bad month is the error reported even when the year is
// missing too; a year text with blanks around it is accepted.
QDate ultimoDiaDoMesDeReferencia(int mes, const QString& exercicio) {
  bool ok = false;
  const int ano = exercicio.trimmed().toInt(&ok);
  if (mes < 1 || mes > 12) throw Error(QStringLiteral("Mês de referência inválido: %1.").arg(mes));
  if (!ok || ano <= 0) throw Error(QStringLiteral("O exercício do cadastro da entidade não está informado."));
  return QDate(ano, mes, UltimoDiaMes(mes, ano));
}

QString valorDeResumo(const Decimal& valor) { return report::formatValue(Value(valor), u",0.00", false); }

// The pairs go in the order preencheAssinantes numbers them: conn/con becomes nome1/cargo1,
// pren/pre nome2/cargo2, tesn/tes nome3/cargo3.
EmpresaRelatorio EmpresaRelatorio::doCadastro() {
  const DataPacket linha = dm->Cadcli->Linha();
  auto campo = [&linha](const char16_t* nome) { return TCadCli::Campo(linha, nome); };
  EmpresaRelatorio e;
  e.nome = campo(u"clnt1");
  e.nome2 = campo(u"clnt2");
  e.cidade = campo(u"cid");
  e.exercicio = campo(u"mexer");
  e.estado = campo(u"est");
  e.assinantes = {Assinante{campo(u"conn"), campo(u"con")}, Assinante{campo(u"pren"), campo(u"pre")},
                  Assinante{campo(u"tesn"), campo(u"tes")}};
  return e;
}

// Parts are trimmed, then joined with U+001F, so ("12","3") and ("1","23") give different keys,
// while "1 " and "1" give the same one.
QString MedidaRelatorio::chaveDe(const QStringList& partes) {
  QStringList limpas;
  for (const QString& p : partes) limpas << p.trimmed();
  return limpas.join(QChar(0x1f));
}

void leLinhas(db::Connection& conexao, const QString& nome, const QString& sql,
              const QList<std::pair<QString, Value>>& parametros, const std::function<void(const db::Query&)>& linha) {
  db::Query q(conexao, nome);
  q.setSql(sql);
  // Parameters the statement does not name are skipped, so one list can serve statements that use
  // different subsets of it.
  for (const auto& [parametro, valor] : parametros)
    if (q.paramNames().contains(parametro, Qt::CaseInsensitive)) q.setParam(parametro, valor);
  for (q.open(); !q.eof(); q.next()) {
    if (program::interrupted()) throw program::Stopped();
    linha(q);
  }
}

// Every column but the last forms the key; rows whose keys are equal after trimming add into one
// sum.
void MedidaRelatorio::abre(db::Connection& conexao, const QList<std::pair<QString, Value>>& parametros) {
  valores_.clear();
  leLinhas(conexao, nome_, sql_, parametros, [this](const db::Query& q) {
    const int n = int(q.fields().size());
    QStringList chave;
    for (int i = 0; i < n - 1; ++i) chave << q.field(i).asString();
    valores_[chaveDe(chave)] += q.field(n - 1).asDecimal();
  });
}

void SomasPorCodigo::le(db::Query& q) {
  // The column count comes from this statement, and each code's list is resized to it, so soma
  // always returns that many sums.
  colunas_ = int(q.fields().size()) - 1;
  for (; !q.eof(); q.next()) {
    const Value v = q.field(0);
    if (v.isNull()) continue;  // LIKE admits no null code
    // Trailing blanks are dropped, so "1.1 " and "1.1" add into the same entry.
    QList<Decimal>& s = somas_[text::withoutTrailingBlanks(v.asString())];
    s.resize(colunas_);
    for (int i = 0; i < colunas_; ++i) s[i] += q.field(i + 1).asDecimal();
  }
}

// The map is ordered, so starting at lower_bound of the pattern's prefix and walking while the
// pattern admits the code visits exactly its codes. With patterns {"11%","111"}, code "111" is
// added by the first and skipped by the second; a pattern no code matches adds nothing, leaving
// zeros.
QList<Decimal> SomasPorCodigo::soma(const QStringList& padroes) const {
  QList<Decimal> total(colunas_);
  const auto admite = [](const QString& padrao, const QString& codigo) {
    return padrao.endsWith(u'%') ? codigo.startsWith(QStringView(padrao).chopped(1)) : codigo == padrao;
  };
  for (qsizetype i = 0; i < padroes.size(); ++i) {
    const QString& p = padroes[i];
    const bool prefixo = p.endsWith(u'%');
    const QString inicio = prefixo ? p.chopped(1) : p;
    for (auto it = somas_.lower_bound(inicio); it != somas_.end() && admite(p, it->first); ++it) {
      // A code an earlier pattern admitted is already in.
      if (std::any_of(padroes.begin(), padroes.begin() + i, [&](const QString& a) { return admite(a, it->first); }))
        continue;
      for (int c = 0; c < colunas_; ++c) total[c] += it->second[c];
    }
  }
  return total;
}

void NomesPorChave::abre(db::Connection& conexao) {
  nomes_.clear();
  leLinhas(conexao, QStringLiteral("NomesPorChave"), sql_, {}, [this](const db::Query& q) {
    const int n = int(q.fields().size());
    QList<Value> chave;
    for (int i = 0; i < n - 1; ++i) chave << q.field(i);
    // A key with a null part is never stored, as an equality join never matches it.
    if (const auto k = chaveDe(chave)) nomes_.insert(*k, q.field(n - 1));
  });
}

Value NomesPorChave::nome(const QList<Value>& chave) const {
  const auto k = chaveDe(chave);
  return k ? nomes_.value(*k) : Value();
}

// Each part is prefixed by its length, so ("ab","c") gives "2:ab1:c" and ("a","bc") gives
// "1:a2:bc", keeping keys apart without a separator.
std::optional<QString> NomesPorChave::chaveDe(const QList<Value>& partes) {
  QString chave;
  for (const Value& p : partes) {
    if (p.isNull()) return std::nullopt;  // = matches no null
    const QString t = text::withoutTrailingBlanks(p.asString());
    chave += QString::number(t.size()) + u':' + t;
  }
  return chave;
}

// A key never read gives a null Value rather than zero.
Value MedidaRelatorio::valor(const QStringList& chave) const {
  const auto v = valores_.constFind(chaveDe(chave));
  return v == valores_.cend() ? Value() : Value(*v);
}

ConsultaRelatorio::ConsultaRelatorio(db::Connection& conexao, QString nome)
    : query_(conexao, nome), nome_(std::move(nome)) {}

void ConsultaRelatorio::calcula(const QString& campo, Calculo calculo) {
  calculados_.append({campo, std::move(calculo)});
}

// Otherwise the statement is closed and opened again, so each pass of the report runs it anew.
void ConsultaRelatorio::first() {
  // A statement opened for its columns and not read yet is already at its first row.
  if (query_.isOpen() && !avancou_) return;
  query_.close();
  query_.open();
  avancou_ = false;
}

void ConsultaRelatorio::next() {
  // A report being printed when the session ends stops at its next row; the preview that
  // would show it is closed anyway.
  if (program::interrupted()) throw program::Stopped();
  // Once moved past the first row, the next first() has to reopen.
  avancou_ = true;
  query_.next();
}

void ConsultaRelatorio::busca(const QString& campo, const MedidaRelatorio& medida, const QStringList& chaves) {
  calcula(campo, [&medida, chaves](const ConsultaRelatorio& r) {
    QStringList chave;
    for (const QString& c : chaves) chave << r.value(c).asString();
    return medida.valor(chave);
  });
}

// fieldNames() may open the statement before first(); that first() then keeps it instead of
// running it twice.
QStringList ConsultaRelatorio::fieldNames() const {
  // The columns are known once the statement runs: the report checks them before its
  // first row.
  if (!query_.isOpen()) {
    query_.open();
    avancou_ = false;
  }
  QStringList nomes;
  for (const FieldDef& f : query_.fields()) nomes << f.name;
  for (const auto& [campo, calculo] : calculados_) nomes << campo;
  return nomes;
}

// Computed fields are looked up first, without regard to case, so one named like a column hides
// that column; at end of data they read as null.
Value ConsultaRelatorio::value(QStringView field) const {
  for (qsizetype i = 0; i < calculados_.size(); ++i) {
    const auto& [campo, calculo] = calculados_[i];
    if (campo.size() != field.size() || campo.compare(field, Qt::CaseInsensitive) != 0) continue;
    if (eof()) return Value();
    // While the row is being made, a field computed before this one is taken as computed.
    return i < linhaCalculada_.size() ? linhaCalculada_[i] : calculo(*this);
  }
  // A closed statement or an unknown column raises the report's field-not-found error.
  if (!query_.isOpen() || query_.fieldIndex(field) < 0) report::throwFieldNotFound(nome_, field);
  return query_.field(field);
}

QList<Value> ConsultaRelatorio::currentRow() const {
  if (eof()) return {};
  QList<Value> linha;
  const qsizetype n = query_.fields().size();
  linha.reserve(n + calculados_.size());
  for (int i = 0; i < n; ++i) linha << query_.field(i);
  // A computed field that reads another (a total of subtotals) finds it made already,
  // instead of computing it, and all it reads, again.
  struct Esquece {
    QList<Value>& linha;
    ~Esquece() { linha.clear(); }
  } esquece{linhaCalculada_};
  linhaCalculada_.reserve(calculados_.size());
  for (const auto& [campo, calculo] : calculados_) linhaCalculada_ << calculo(*this);
  linha += linhaCalculada_;
  return linha;
}

// For "X" the template is "MURAV_X.RTM"; an empty name leaves modelo_ empty, and imprime then
// applies no template.
TdmRelatorio::TdmRelatorio(QString formulario, Referencia referencia)
    : formulario_(std::move(formulario)), referencia_(referencia) {
  if (!formulario_.isEmpty()) modelo_ = QStringLiteral("MURAV_") + formulario_ + QStringLiteral(".RTM");
}

TdmRelatorio::TdmRelatorio(ModeloExato modelo, Referencia referencia)
    : modelo_(std::move(modelo.arquivo)), referencia_(referencia) {}

TdmRelatorio::~TdmRelatorio() = default;

QString TdmRelatorio::nomeModelo() const { return modelo_; }

// For example, a period "05.01.2025" to "20.01.2025" reads "05/01/2025 até 20/01/2025", and
// MesNumero with FormTag 7 and exercicio "2025" reads "07/2025".
QString TdmRelatorio::mesRef(const QString& exercicio) const {
  switch (referencia_) {
    case Referencia::Periodo:
      return QString(DTAINICIO).replace(QLatin1Char('.'), QLatin1Char('/')) + QStringLiteral(" até ") +
             QString(DTAFIM).replace(QLatin1Char('.'), QLatin1Char('/'));
    case Referencia::Mes:
      return mes + QLatin1Char('/') + exercicio;
    case Referencia::Bimestre:
      return QString::number(FormTag) + QStringLiteral("º Bimestre de ") + exercicio;
    case Referencia::MesNumero:
      return QStringLiteral("%1/%2").arg(FormTag, 2, 10, QLatin1Char('0')).arg(exercicio);
  }
  return {};
}

void TdmRelatorio::preencheCabecalho(const EmpresaRelatorio& e) {
  relatorio.setText(u"Estado", nomeDoEstado(e.estado));
  relatorio.setText(u"Nome", e.nome);
  relatorio.setText(u"MesRef", mesRef(e.exercicio));
  relatorio.setText(u"cidade", e.cidade);
  preencheAssinantes(e);
}

void TdmRelatorio::preencheAssinantes(const EmpresaRelatorio& e) {
  // The labels are numbered from 1 while the array is indexed from 0.
  for (int i = 0; i < 3; ++i) {
    relatorio.setText(QStringLiteral("nome%1").arg(i + 1), e.assinantes[size_t(i)].nome);
    relatorio.setText(QStringLiteral("cargo%1").arg(i + 1), e.assinantes[size_t(i)].cargo);
  }
}

// The company row is read before the guard exists, so a failure there calls no fecha; from prepara
// on, fecha runs on every exit, throws included.
void TdmRelatorio::comDadosPreparados(const std::function<void(const EmpresaRelatorio&)>& trabalho) {
  const EmpresaRelatorio empresa = EmpresaRelatorio::doCadastro();
  struct Fechamento {
    TdmRelatorio& m;
    ~Fechamento() { m.fecha(); }
  } fechamento{*this};
  prepara(empresa);
  trabalho(empresa);
}

void TdmRelatorio::imprime() {
  // Checked before anything is read or opened.
  if (!visualiza) throw Error(QStringLiteral("O relatório não tem onde ser mostrado."));
  comDadosPreparados([this](const EmpresaRelatorio& empresa) {
    if (!modelo_.isEmpty()) {
      relatorio.applyTemplate(CaminhoSistema(QStringLiteral("RTM")), nomeModelo(), [](const QString& aviso) {
        person().show(QStringLiteral("Atenção"), aviso, MessageIcon::Warning);
      });
    }
    // The header is filled as the report starts, so a template's labels get the same texts.
    relatorio.layout().beforePrint = QStringLiteral("relatorioBeforePrint");
    // The handler keeps its own copy of empresa, since it runs when the report starts printing,
    // and the header labels are filled then.
    relatorio.setHandler(QStringLiteral("relatorioBeforePrint"), [this, empresa] { preencheCabecalho(empresa); });
    visualiza(relatorio);
    // The preview has been closed by now, but the data is still open until comDadosPreparados
    // returns.
    imprimeSeguintes(empresa);
  });
}

qint64 TdmRelatorio::leDados() {
  qint64 n = 0;
  comDadosPreparados([this, &n](const EmpresaRelatorio&) {
    // Only the rows are counted: no template, header or preview; a layout without a source counts
    // 0.
    report::DataSource* linhas = relatorio.dataSource(relatorio.layout().dataSource);
    if (!linhas) return;
    for (linhas->first(); !linhas->eof(); linhas->next()) ++n;
  });
  return n;
}

}  // namespace murav::reports
