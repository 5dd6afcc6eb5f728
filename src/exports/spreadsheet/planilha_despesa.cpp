#include "exports/spreadsheet/planilha_despesa.h"

#include "core/program/program.h"
#include "core/util/fixed_width.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/value/errors.h"
#include "platform/workbook/new_workbook.h"

#include <QStringList>

#include <vector>

namespace murav::exports::spreadsheet {

namespace {

const ColunaPlanilha kColunas[kColunasPlanilha] = {
    {"EMPENHO", 10},
    {"SUB", 8},
    {"DATA EMPENHO", 18},
    {"DATA LIQUIDAÇÃO", 18},
    {"DATA PAGAMENTO", 18},
    {"DATA ANULAÇÃO", 18},
    {"TIPO", 5},
    {"NOME/RAZÃO SOCIAL DO CREDOR", 52},
    {"CPF/CNPJ DO CREDOR", 20},
    {"ENDEREÇO", 26},
    {"NUMERO", 9},
    {"BAIRRO", 20},
    {"CIDADE", 30},
    {"UF", 3},
    {"HISTÓRICO", 70},
    {"CLAS. INSTITUCIONAL", 20},
    {"CLAS. FUNCIONAL", 20},
    {"CLAS. PROGRAMÁTICA", 20},
    {"NATUREZA DA DESPESA", 21},
    {"VALOR DO EMPENHO", 20},
    {"VALOR LIQUIDAÇÃO", 20},
    {"VALOR BRUTO PAGO", 20},
    {"VALOR ANULADO", 20},
    {"IR NA FONTE", 15},
    {"ISS NA FONTE", 15},
    {"INSS NA FONTE", 15},
    {"RPPS NA FONTE", 15},
    {"OUTROS DESCONTOS NA FONTE", 30},
    {"VALOR LIQUÍDO PAGO", 20},
    {"LICITAÇÃO", 15},
    {"Nº PAGAMENTO", 15},
    {"CONTA BANCÁRIA", 30},
};

// The amounts of a row, in column order; a select names the ones it fills.
const char* const kValores[] = {"VEMP", "VLIQ", "VPAG", "VANU", "VIR", "VISS", "VINSS", "VRPPS", "VOUTROS", "VLIQUIDO"};
const char* const kDatas[] = {"DATAE", "DATALIQ", "DATAPAG", "DATAANULA"};

// One select of the union. `p` is the commitment, `f` the ficha, `e` the entity; the
// supplier is joined on the commitment (a commitment without one still shows).
struct Select {
  QString nempg, sub, ordem;
  QString data;  // which of kDatas it fills, and with what
  QString dataValor;
  std::map<QString, QString> valores;
  QString ordPag = QStringLiteral("CAST(NULL AS VARCHAR(12))");
  QString conta = QStringLiteral("CAST(NULL AS VARCHAR(12))");
  QString origem;  // FROM ... with p, f and e joined
  QString onde;    // the select's own conditions
};

QString monta(const Select& s, const QString& fichaFiltro, const QString& empresaFiltro) {
  QStringList c;
  c << QStringLiteral("e.EMPRESA") << s.nempg + QStringLiteral(" AS NEMPG") << s.sub + QStringLiteral(" AS SUB")
    << s.ordem + QStringLiteral(" AS ORDEM");
  for (const char* d : kDatas) {
    const QString nome = QString::fromLatin1(d);
    c << (nome == s.data ? s.dataValor : QStringLiteral("CAST(NULL AS DATE)")) + QStringLiteral(" AS ") + nome;
  }
  c << QStringLiteral(
           "CASE p.TPEM WHEN 'ES' THEN 'E' WHEN 'GL' THEN 'G' WHEN 'OR' THEN 'O' WHEN 'AN' THEN 'A' "
           "ELSE CASE WHEN f.EXTRA = 'S' THEN 'R' END END AS TIPO")
    << QStringLiteral("d.NOME") << QStringLiteral("d.INSMF") << QStringLiteral("d.ENDER") << QStringLiteral("d.NUMERO")
    << QStringLiteral("d.BAIRRO") << QStringLiteral("d.CEPCI") << QStringLiteral("d.UF")
    << QStringLiteral("p.PRODU")
    << QStringLiteral("COALESCE(p.CODLO_ANT, f.CODLO) AS CODLO") << QStringLiteral("f.FUNCAO")
    << QStringLiteral("f.SUBFUNCAO") << QStringLiteral("COALESCE(p.CFPRO_ANT, f.CFPRO) AS FUNCIONAL")
    << QStringLiteral("COALESCE(p.CATEC_ANT, f.CATEC) AS CATEC") << QStringLiteral("e.NOME AS ENTIDADE")
    << QStringLiteral("p.PROCLIC") << s.ordPag + QStringLiteral(" AS ORD_PAG")
    << s.conta + QStringLiteral(" AS CONTA_BANCARIA");
  // Amounts stay exact decimals in every select, so the union keeps cents exact.
  for (const char* v : kValores) {
    const QString nome = QString::fromLatin1(v);
    const auto it = s.valores.find(nome);
    c << QStringLiteral("CAST(%1 AS NUMERIC(18,2)) AS %2").arg(it == s.valores.end() ? QStringLiteral("0") : it->second, nome);
  }
  return QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + s.origem +
         QStringLiteral(" INNER JOIN TABEMPRESA e ON e.EMPRESA = f.EMPRESA LEFT JOIN DESFOR d ON d.CODIF = p.CODIF WHERE ") +
         s.onde + fichaFiltro + empresaFiltro;
}

// The history's first characters, as the sheet shows it. The history is read whole and cut
// here: the engine's SUBSTRING of a BLOB makes a temporary blob for every row, which it keeps
// until the statement ends, so its memory grew with the rows.
constexpr int kHistorico = 200;

// The columns the rows are sorted on, by position in the select list: the entity, the
// commitment, its sub-number, the kind of movement, the four dates, the payment order and
// its account, and the ten amounts.
const QString kOrdem = QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36");
constexpr int kColunasDaOrdem[] = {1, 2, 3, 4, 5, 6, 7, 8, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};

// Equal as the engine's DISTINCT compares them: nulls alike, texts without their trailing
// blanks.
bool mesmoValor(const Value& a, const Value& b) {
  const auto* ta = std::get_if<QString>(&a.storage());
  const auto* tb = std::get_if<QString>(&b.storage());
  if (!ta || !tb) return a == b;
  qsizetype na = ta->size(), nb = tb->size();
  while (na > 0 && ta->at(na - 1) == u' ') --na;
  while (nb > 0 && tb->at(nb - 1) == u' ') --nb;
  return QStringView(*ta).first(na) == QStringView(*tb).first(nb);
}

bool mesmaLinha(const QList<Value>& a, const QList<Value>& b) {
  for (qsizetype i = 0; i < a.size(); ++i)
    if (!mesmoValor(a.at(i), b.at(i))) return false;
  return true;
}

}  // namespace

const ColunaPlanilha* colunasPlanilha() { return kColunas; }

QString preparaDadosPlanilha(const FiltroPlanilha& filtro) {
  const QString empresa = filtro.empresa ? QStringLiteral(" AND (e.EMPRESA = :EMPRESA)") : QString();
  const QString ficha = filtro.restos
                            ? QStringLiteral(" AND ((f.EXTRA = 'N') OR ((f.EXTRA = 'S') AND (f.BALCO LIKE '3211%')))")
                            : QStringLiteral(" AND (f.EXTRA = 'N')");
  const QString despes = QStringLiteral("DESPES p INNER JOIN DESDIS f ON f.FICHA = p.FICHA");
  QStringList selects;
  if (!filtro.somentePagamentos) {
    Select s;
    s.nempg = QStringLiteral("p.NEMPG");
    s.sub = QStringLiteral("0");
    s.ordem = QStringLiteral("1");
    s.data = QStringLiteral("DATAE");
    s.dataValor = QStringLiteral("p.DATAE");
    s.valores[QStringLiteral("VEMP")] = QStringLiteral("p.VADEM");
    s.origem = despes;
    s.onde = QStringLiteral("p.VADEM > 0 AND p.DATAE BETWEEN :DTINI AND :DTFIM");
    selects << monta(s, ficha, empresa);

    Select l;
    l.nempg = QStringLiteral("p.NEMPG");
    l.sub = QStringLiteral("a.NUMSUB");
    l.ordem = QStringLiteral("2");
    l.data = QStringLiteral("DATALIQ");
    l.dataValor = QStringLiteral("a.DATAE");
    l.valores[QStringLiteral("VLIQ")] = QStringLiteral("a.VADEM");
    l.origem = QStringLiteral("VIEWLIQ a INNER JOIN DESPES p ON p.PKEMP = a.PKEMP INNER JOIN DESDIS f ON f.FICHA = p.FICHA");
    l.onde = QStringLiteral("a.DATAE BETWEEN :DTINI AND :DTFIM AND a.VADEM > 0");
    selects << monta(l, ficha, empresa);
  }
  const QString rateio =
      QStringLiteral("RATEIO_PAGAMENTO a INNER JOIN DESPES p ON p.PKEMP = a.PKEMP INNER JOIN DESDIS f ON f.FICHA = p.FICHA");
  Select desconto;
  desconto.nempg = QStringLiteral("p.NEMPG");
  desconto.sub = QStringLiteral("a.NUMSUB");
  desconto.ordem = QStringLiteral("3");
  desconto.data = QStringLiteral("DATAPAG");
  desconto.dataValor = QStringLiteral("a.DTLAN");
  desconto.ordPag = QStringLiteral("CAST(a.ORDPG AS VARCHAR(12))");
  desconto.conta = QStringLiteral("CAST(a.CONTA AS VARCHAR(12))");
  desconto.valores[QStringLiteral("VOUTROS")] = QStringLiteral("COALESCE(a.DESCO, 0)");
  desconto.origem = rateio;
  desconto.onde = QStringLiteral("a.DTLAN BETWEEN :DTINI AND :DTFIM AND a.DESCO > 0");
  selects << monta(desconto, ficha, empresa);
  Select pagamento = desconto;
  pagamento.ordem = QStringLiteral("4");
  pagamento.valores.clear();
  pagamento.valores[QStringLiteral("VPAG")] = QStringLiteral("a.VALOR");
  pagamento.valores[QStringLiteral("VLIQUIDO")] =
      QStringLiteral("COALESCE(a.VALOR, 0) - COALESCE(a.ANULA, 0) - COALESCE(a.DESCO, 0)");
  pagamento.onde = QStringLiteral("a.DTLAN BETWEEN :DTINI AND :DTFIM AND a.VALOR > 0");
  selects << monta(pagamento, ficha, empresa);
  if (!filtro.somentePagamentos) {
    Select a;
    a.nempg = QStringLiteral("p.NEMPG");
    a.sub = QStringLiteral("0");
    a.ordem = QStringLiteral("5");
    a.data = QStringLiteral("DATAANULA");
    a.dataValor = QStringLiteral("p.DATAE");
    a.valores[QStringLiteral("VANU")] = QStringLiteral("p.VADEM");
    a.origem = despes;
    a.onde = QStringLiteral("p.VADEM < 0 AND p.DATAE BETWEEN :DTINI AND :DTFIM");
    selects << monta(a, ficha, empresa);
  }
  // The union keeps every row and sorts on its narrow columns only (the entity, the
  // commitment, the movement's kind, dates, order and account, amounts): a UNION sorts the
  // whole wide row to drop repeats, many times the cost of reading the movements. Repeats
  // are dropped as the rows stream (see geraPlanilhaDespesa); rows alike in every narrow
  // column but not in a text keep the order the engine gives them.
  return selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ") + kOrdem;
}

namespace {

int escrevePlanilha(db::Connection& conexao, const FiltroPlanilha& filtro, const QString& caminho,
                    const AvisoPlanilha& aviso) {
  db::Query q(conexao, QStringLiteral("cdsDESPESA"));
  q.setSql(preparaDadosPlanilha(filtro));
  for (const QString& nome : q.paramNames()) {
    const QString n = nome.toUpper();
    if (n == u"EMPRESA") q.setParam(nome, Value(static_cast<qint64>(*filtro.empresa)));
    else if (n == u"DTINI") q.setParam(nome, Value(filtro.inicio));
    else if (n == u"DTFIM") q.setParam(nome, Value(filtro.fim));
  }
  q.open();
  if (q.eof()) return 0;

  // The first sheet of a new workbook, as the Portuguese spreadsheet program names it.
  workbook::NewWorkbook planilha(caminho, QStringLiteral("Plan1"));
  workbook::CellStyle negrito;
  negrito.bold = true;
  for (int c = 0; c < kColunasPlanilha; ++c) planilha.setColumnWidth(c + 1, kColunas[c].largura);
  for (int c = 0; c < kColunasPlanilha; ++c) planilha.setText(1, c + 1, QString::fromUtf8(kColunas[c].titulo), negrito);

  // The columns by position, looked up once: the same names for every row.
  const auto indice = [&q](const char* coluna) { return q.fieldIndex(QString::fromLatin1(coluna)); };
  const auto texto = [&q](int i) { return q.field(i).asString(); };
  const int iEntidade = indice("ENTIDADE"), iNempg = indice("NEMPG"), iSub = indice("SUB"), iProdu = indice("PRODU"),
            iCodlo = indice("CODLO"), iFuncao = indice("FUNCAO"), iSubfuncao = indice("SUBFUNCAO"),
            iFuncional = indice("FUNCIONAL"), iCatec = indice("CATEC");
  std::vector<int> datas, credor, valores, finais;
  for (const char* d : kDatas) datas.push_back(indice(d));
  for (const char* t : {"TIPO", "NOME", "INSMF", "ENDER", "NUMERO", "BAIRRO", "CEPCI", "UF"}) credor.push_back(indice(t));
  for (const char* v : kValores) valores.push_back(indice(v));
  for (const char* t : {"PROCLIC", "ORD_PAG", "CONTA_BANCARIA"}) finais.push_back(indice(t));

  int linha = 2;
  int movimentos = 0;
  QString entidadeAnterior;
  bool primeira = true;
  // Identical movements are one row of the sheet. Identical rows share their sort key, so
  // only the rows of the current key are kept to compare with.
  const int nColunas = q.fields().size();
  QList<QList<Value>> mesmaChave;
  QList<Value> atual;
  for (; !q.eof(); q.next()) {
    atual.clear();
    for (int i = 0; i < nColunas; ++i) {
      const Value v = q.field(i);
      atual.append(i == iProdu && !v.isNull() ? Value(v.asString().left(kHistorico)) : v);
    }
    if (!mesmaChave.isEmpty()) {
      bool outraChave = false;
      for (const int k : kColunasDaOrdem)
        if (!mesmoValor(atual.at(k - 1), mesmaChave.first().at(k - 1))) {
          outraChave = true;
          break;
        }
      if (outraChave) mesmaChave.clear();
    }
    bool repetida = false;
    for (const QList<Value>& anterior : mesmaChave)
      if (mesmaLinha(atual, anterior)) {
        repetida = true;
        break;
      }
    if (repetida) continue;
    mesmaChave.append(atual);

    const QString entidade = texto(iEntidade);
    if (primeira || entidade != entidadeAnterior) {
      planilha.setText(linha++, 1, QStringLiteral("ENTIDADE: ") + entidade, negrito);
      primeira = false;
    }
    int c = 1;
    planilha.setText(linha, c++, texto(iNempg));
    planilha.setText(linha, c++, texto(iSub));
    for (const int i : datas) planilha.setDate(linha, c++, q.field(i).asDate());
    for (const int i : credor) planilha.setText(linha, c++, texto(i));
    planilha.setText(linha, c++, RetiraQuebraLinha(atual.at(iProdu).asString()));
    // Classification codes are text: "04.122" must not turn into a number.
    planilha.setText(linha, c++, texto(iCodlo));
    planilha.setText(linha, c++, texto(iFuncao) + u'.' + texto(iSubfuncao));
    planilha.setText(linha, c++, texto(iFuncional));
    planilha.setText(linha, c++, texto(iCatec));
    for (const int i : valores) planilha.setNumber(linha, c++, q.field(i).asDecimal());
    for (const int i : finais) planilha.setText(linha, c++, texto(i));
    ++linha;
    ++movimentos;
    entidadeAnterior = entidade;
    if (aviso && movimentos % kAvisoACada == 0 && !aviso(movimentos)) throw PlanilhaCancelada{};
    if (program::stopRequested()) throw PlanilhaCancelada{};
  }
  planilha.save();
  return movimentos;
}

}  // namespace

int geraPlanilhaDespesa(db::Connection& conexao, const FiltroPlanilha& filtro, const QString& caminho,
                        const AvisoPlanilha& aviso) {
  program::clearStopRequest();
  try {
    return escrevePlanilha(conexao, filtro, caminho, aviso);
  } catch (const DatabaseError& e) {
    // A statement cancelled because the program is ending: nothing was written.
    if (db::isCancellation(e)) throw PlanilhaCancelada{};
    throw;
  }
}

}  // namespace murav::exports::spreadsheet
