#include "exports/spreadsheet/planilha_despesa.h"

#include "core/program/program.h"
#include "core/util/fixed_width.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/value/errors.h"
#include "platform/workbook/new_workbook.h"

#include <QHash>
#include <QStringList>

#include <optional>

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

// One select of the union. `p` is the commitment and `f` its ficha. The statement carries
// only narrow columns: the entity's name and the supplier's texts (the widest columns of a
// row) are joined here from the entity and supplier codes, so the engine sorts rows of a
// few hundred bytes instead of kilobytes.
struct Select {
  QString sub, ordem;
  std::map<QString, QString> datas;  // the dates it fills, and with what
  std::map<QString, QString> valores;
  QString ordPag = QStringLiteral("CAST(NULL AS VARCHAR(12))");
  QString conta = QStringLiteral("CAST(NULL AS VARCHAR(12))");
  QString origem;  // FROM ... with p joined
  QString onde;    // the select's own conditions
};

QString monta(const Select& s, const QString& fichaFiltro, const QString& empresaFiltro) {
  QStringList c;
  c << QStringLiteral("f.EMPRESA") << QStringLiteral("p.NEMPG") << s.sub + QStringLiteral(" AS SUB")
    << s.ordem + QStringLiteral(" AS ORDEM");
  for (const char* d : kDatas) {
    const QString nome = QString::fromLatin1(d);
    const auto it = s.datas.find(nome);
    c << (it == s.datas.end() ? QStringLiteral("CAST(NULL AS DATE)") : it->second) + QStringLiteral(" AS ") + nome;
  }
  c << s.ordPag + QStringLiteral(" AS ORD_PAG") << s.conta + QStringLiteral(" AS CONTA_BANCARIA");
  // Amounts stay exact decimals in every select, so the union keeps cents exact.
  for (const char* v : kValores) {
    const QString nome = QString::fromLatin1(v);
    const auto it = s.valores.find(nome);
    c << QStringLiteral("CAST(%1 AS NUMERIC(18,2)) AS %2").arg(it == s.valores.end() ? QStringLiteral("0") : it->second, nome);
  }
  c << QStringLiteral(
           "CASE p.TPEM WHEN 'ES' THEN 'E' WHEN 'GL' THEN 'G' WHEN 'OR' THEN 'O' WHEN 'AN' THEN 'A' "
           "ELSE CASE WHEN f.EXTRA = 'S' THEN 'R' END END AS TIPO")
    << QStringLiteral("p.CODIF") << QStringLiteral("p.PRODU")
    << QStringLiteral("COALESCE(p.CODLO_ANT, f.CODLO) AS CODLO") << QStringLiteral("f.FUNCAO")
    << QStringLiteral("f.SUBFUNCAO") << QStringLiteral("COALESCE(p.CFPRO_ANT, f.CFPRO) AS FUNCIONAL")
    << QStringLiteral("COALESCE(p.CATEC_ANT, f.CATEC) AS CATEC") << QStringLiteral("p.PROCLIC")
    << QStringLiteral("p.PKEMP");
  return QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + s.origem +
         QStringLiteral(" INNER JOIN DESDIS f ON f.FICHA = p.FICHA WHERE ") + s.onde + fichaFiltro + empresaFiltro;
}

// The history's first characters, as the sheet shows it. The history is read whole and cut
// here: the engine's SUBSTRING of a BLOB makes a temporary blob for every row, which it keeps
// until the statement ends, so its memory grew with the rows.
constexpr int kHistorico = 200;

// The rows are sorted on their first 20 columns (the entity, the commitment, its
// sub-number, the kind of movement, the four dates, the payment order and its account, the
// ten amounts), then on the commitment's key, so that movements of two commitments of one
// number that agree in all of those come in one order every time.
constexpr int kColunasDaOrdem = 20;
const QString kOrdem = QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 30");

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
  const QString empresa = filtro.empresa ? QStringLiteral(" AND (f.EMPRESA = :EMPRESA)") : QString();
  const QString ficha = filtro.restos
                            ? QStringLiteral(" AND ((f.EXTRA = 'N') OR ((f.EXTRA = 'S') AND (f.BALCO LIKE '3211%')))")
                            : QStringLiteral(" AND (f.EXTRA = 'N')");
  QStringList selects;
  if (!filtro.somentePagamentos) {
    // Commitments and annulments (a commitment of a negative amount) in one read of the
    // period's commitments.
    Select e;
    e.sub = QStringLiteral("0");
    e.ordem = QStringLiteral("CASE WHEN p.VADEM > 0 THEN 1 ELSE 5 END");
    e.datas[QStringLiteral("DATAE")] = QStringLiteral("CASE WHEN p.VADEM > 0 THEN p.DATAE END");
    e.datas[QStringLiteral("DATAANULA")] = QStringLiteral("CASE WHEN p.VADEM < 0 THEN p.DATAE END");
    e.valores[QStringLiteral("VEMP")] = QStringLiteral("CASE WHEN p.VADEM > 0 THEN p.VADEM ELSE 0 END");
    e.valores[QStringLiteral("VANU")] = QStringLiteral("CASE WHEN p.VADEM < 0 THEN p.VADEM ELSE 0 END");
    e.origem = QStringLiteral("DESPES p");
    e.onde = QStringLiteral("p.VADEM <> 0 AND p.DATAE BETWEEN :DTINI AND :DTFIM");
    selects << monta(e, ficha, empresa);

    Select l;
    l.sub = QStringLiteral("a.NUMSUB");
    l.ordem = QStringLiteral("2");
    l.datas[QStringLiteral("DATALIQ")] = QStringLiteral("a.DATAE");
    l.valores[QStringLiteral("VLIQ")] = QStringLiteral("a.VADEM");
    l.origem = QStringLiteral("VIEWLIQ a INNER JOIN DESPES p ON p.PKEMP = a.PKEMP");
    l.onde = QStringLiteral("a.DATAE BETWEEN :DTINI AND :DTFIM AND a.VADEM > 0");
    selects << monta(l, ficha, empresa);
  }
  // Each allocation item of the period gives its discount row (kind 3) and its payment row
  // (kind 4), in one read of the allocations: they are joined to a table of the two kinds.
  // The equality on a constant leaves the engine no index for that join, so it keeps the two
  // kinds in a hash table read once, instead of reading them again for every item.
  Select pagamento;
  pagamento.sub = QStringLiteral("a.NUMSUB");
  pagamento.ordem = QStringLiteral("k.ORDEM");
  pagamento.datas[QStringLiteral("DATAPAG")] = QStringLiteral("a.DTLAN");
  pagamento.ordPag = QStringLiteral("CAST(a.ORDPG AS VARCHAR(12))");
  pagamento.conta = QStringLiteral("CAST(a.CONTA AS VARCHAR(12))");
  pagamento.valores[QStringLiteral("VOUTROS")] = QStringLiteral("CASE k.ORDEM WHEN 3 THEN COALESCE(a.DESCO, 0) ELSE 0 END");
  pagamento.valores[QStringLiteral("VPAG")] = QStringLiteral("CASE k.ORDEM WHEN 4 THEN a.VALOR ELSE 0 END");
  pagamento.valores[QStringLiteral("VLIQUIDO")] = QStringLiteral(
      "CASE k.ORDEM WHEN 4 THEN COALESCE(a.VALOR, 0) - COALESCE(a.ANULA, 0) - COALESCE(a.DESCO, 0) ELSE 0 END");
  pagamento.origem = QStringLiteral(
      "RATEIO_PAGAMENTO a INNER JOIN DESPES p ON p.PKEMP = a.PKEMP INNER JOIN "
      "(SELECT 3 AS ORDEM, 0 AS ZERO FROM RDB$DATABASE UNION ALL SELECT 4, 0 FROM RDB$DATABASE) k ON k.ZERO = 0 * a.PKEMP");
  pagamento.onde = QStringLiteral(
      "a.DTLAN BETWEEN :DTINI AND :DTFIM AND (a.DESCO > 0 OR a.VALOR > 0) "
      "AND ((k.ORDEM = 3 AND a.DESCO > 0) OR (k.ORDEM = 4 AND a.VALOR > 0))");
  selects << monta(pagamento, ficha, empresa);
  // The union keeps every row and sorts on its narrow columns only: a UNION sorts the whole
  // row to drop repeats, many times the cost of reading the movements. Repeats are dropped
  // as the rows stream (see escrevePlanilha).
  return selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ") + kOrdem;
}

namespace {

// What the statement leaves out, read once: the entities' names, and the suppliers' name,
// tax id and address.
struct Cadastros {
  QHash<qint64, Value> entidades;
  QHash<qint64, QList<Value>> credores;
};
constexpr int kColunasDoCredor = 7;

Cadastros leCadastros(db::Connection& conexao, const FiltroPlanilha& filtro) {
  Cadastros c;
  db::Query q(conexao, QStringLiteral("cdsDESPESA"));
  q.setSql(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA") +
           (filtro.empresa ? QStringLiteral(" WHERE EMPRESA = :EMPRESA") : QString()));
  if (filtro.empresa) q.setParam(u"EMPRESA", Value(static_cast<qint64>(*filtro.empresa)));
  for (q.open(); !q.eof(); q.next()) c.entidades.insert(q.field(0).asInteger(), q.field(1));
  q.setSql(QStringLiteral("SELECT CODIF, NOME, INSMF, ENDER, NUMERO, BAIRRO, CEPCI, UF FROM DESFOR"));
  for (q.open(); !q.eof(); q.next()) {
    QList<Value> credor;
    credor.reserve(kColunasDoCredor);
    for (int i = 1; i <= kColunasDoCredor; ++i) credor.append(q.field(i));
    c.credores.insert(q.field(0).asInteger(), credor);
  }
  return c;
}

int escrevePlanilha(db::Connection& conexao, const FiltroPlanilha& filtro, const QString& caminho,
                    const AvisoPlanilha& aviso) {
  db::ReadScope leitura(conexao);
  const Cadastros cadastros = leCadastros(conexao, filtro);
  db::Query q(conexao, QStringLiteral("cdsDESPESA"));
  q.setSql(preparaDadosPlanilha(filtro));
  for (const QString& nome : q.paramNames()) {
    const QString n = nome.toUpper();
    if (n == u"EMPRESA") q.setParam(nome, Value(static_cast<qint64>(*filtro.empresa)));
    else if (n == u"DTINI") q.setParam(nome, Value(filtro.inicio));
    else if (n == u"DTFIM") q.setParam(nome, Value(filtro.fim));
  }
  q.open();

  std::optional<workbook::NewWorkbook> planilha;
  workbook::CellStyle negrito;
  negrito.bold = true;

  // The columns by position, looked up once: the same names for every row.
  const auto indice = [&q](const char* coluna) { return q.fieldIndex(QString::fromLatin1(coluna)); };
  const int iEmpresa = indice("EMPRESA"), iNempg = indice("NEMPG"), iSub = indice("SUB"), iTipo = indice("TIPO"),
            iCodif = indice("CODIF"), iProdu = indice("PRODU"), iCodlo = indice("CODLO"), iFuncao = indice("FUNCAO"),
            iSubfuncao = indice("SUBFUNCAO"), iFuncional = indice("FUNCIONAL"), iCatec = indice("CATEC"),
            iProclic = indice("PROCLIC"), iPkemp = indice("PKEMP"), iOrdPag = indice("ORD_PAG"),
            iConta = indice("CONTA_BANCARIA");
  std::vector<int> datas, valores;
  for (const char* d : kDatas) datas.push_back(indice(d));
  for (const char* v : kValores) valores.push_back(indice(v));

  // A row as the old wide statement gave it, for telling repeats apart: the sort columns,
  // then the kind, the supplier's seven texts, the history as shown, the classification,
  // the entity's name and the bid.
  enum { kTipo = kColunasDaOrdem, kCredor, kHistoricoNaLinha = kCredor + kColunasDoCredor, kCodlo, kFuncao,
         kSubfuncao, kFuncional, kCatec, kEntidade, kProclic, kTamanhoDaLinha };
  const QList<Value> semCredor(kColunasDoCredor);

  int linha = 2;
  int movimentos = 0;
  QString entidadeAnterior;
  // Identical movements are one row of the sheet. Identical rows share their sort key, so
  // only the rows of the current key are kept to compare with.
  QList<QList<Value>> mesmaChave;
  QList<Value> atual(kTamanhoDaLinha);
  // The histories of the current commitment number's commitments: its rows come together,
  // and each history is read from the database once for them.
  QHash<qint64, Value> historicos;
  Value empresaDoNempg, nempgAnterior;
  for (; !q.eof(); q.next()) {
    // Checked before any row is passed over, so that a long run of rows left out still stops.
    if (program::stopRequested()) throw PlanilhaCancelada{};
    const Value empresa = q.field(iEmpresa);
    const auto entidade = cadastros.entidades.constFind(empresa.asInteger());
    if (empresa.isNull() || entidade == cadastros.entidades.constEnd()) continue;
    for (int i = 0; i < kColunasDaOrdem; ++i) atual[i] = q.field(i);
    if (!mesmaChave.isEmpty()) {
      for (int i = 0; i < kColunasDaOrdem; ++i)
        if (!mesmoValor(atual.at(i), mesmaChave.first().at(i))) {
          mesmaChave.clear();
          break;
        }
    }
    const Value codif = q.field(iCodif);
    const auto credor = codif.isNull() ? cadastros.credores.constEnd() : cadastros.credores.constFind(codif.asInteger());
    const QList<Value>& textosDoCredor = credor == cadastros.credores.constEnd() ? semCredor : *credor;
    atual[kTipo] = q.field(iTipo);
    for (int i = 0; i < kColunasDoCredor; ++i) atual[kCredor + i] = textosDoCredor.at(i);
    if (!mesmoValor(atual.at(0), empresaDoNempg) || !mesmoValor(atual.at(1), nempgAnterior)) {
      historicos.clear();
      empresaDoNempg = atual.at(0);
      nempgAnterior = atual.at(1);
    }
    const qint64 pkemp = q.field(iPkemp).asInteger();
    auto historico = historicos.find(pkemp);
    if (historico == historicos.end()) {
      const Value v = q.field(iProdu);
      historico = historicos.insert(pkemp, v.isNull() ? v : Value(v.asString().left(kHistorico)));
    }
    atual[kHistoricoNaLinha] = *historico;
    atual[kCodlo] = q.field(iCodlo);
    atual[kFuncao] = q.field(iFuncao);
    atual[kSubfuncao] = q.field(iSubfuncao);
    atual[kFuncional] = q.field(iFuncional);
    atual[kCatec] = q.field(iCatec);
    atual[kEntidade] = *entidade;
    atual[kProclic] = q.field(iProclic);
    bool repetida = false;
    for (const QList<Value>& anterior : mesmaChave)
      if (mesmaLinha(atual, anterior)) {
        repetida = true;
        break;
      }
    if (repetida) continue;
    mesmaChave.append(atual);

    if (!planilha) {
      // The first sheet of a new workbook, as the Portuguese spreadsheet program names it.
      planilha.emplace(caminho, QStringLiteral("Plan1"));
      for (int c = 0; c < kColunasPlanilha; ++c) planilha->setColumnWidth(c + 1, kColunas[c].largura);
      for (int c = 0; c < kColunasPlanilha; ++c)
        planilha->setText(1, c + 1, QString::fromUtf8(kColunas[c].titulo), negrito);
    }
    const QString nomeDaEntidade = atual.at(kEntidade).asString();
    if (movimentos == 0 || nomeDaEntidade != entidadeAnterior)
      planilha->setText(linha++, 1, QStringLiteral("ENTIDADE: ") + nomeDaEntidade, negrito);
    const auto texto = [&](int i) { return atual.at(i).asString(); };
    int c = 1;
    planilha->setText(linha, c++, texto(iNempg));
    planilha->setText(linha, c++, texto(iSub));
    for (const int i : datas) planilha->setDate(linha, c++, atual.at(i).asDate());
    planilha->setText(linha, c++, texto(kTipo));
    for (int i = 0; i < kColunasDoCredor; ++i) planilha->setText(linha, c++, texto(kCredor + i));
    planilha->setText(linha, c++, RetiraQuebraLinha(texto(kHistoricoNaLinha)));
    // Classification codes are text: "04.122" must not turn into a number.
    planilha->setText(linha, c++, texto(kCodlo));
    planilha->setText(linha, c++, texto(kFuncao) + u'.' + texto(kSubfuncao));
    planilha->setText(linha, c++, texto(kFuncional));
    planilha->setText(linha, c++, texto(kCatec));
    for (const int i : valores) planilha->setNumber(linha, c++, atual.at(i).asDecimal());
    planilha->setText(linha, c++, texto(kProclic));
    planilha->setText(linha, c++, texto(iOrdPag));
    planilha->setText(linha, c++, texto(iConta));
    ++linha;
    ++movimentos;
    entidadeAnterior = nomeDaEntidade;
    if (aviso && movimentos % kAvisoACada == 0 && !aviso(movimentos)) throw PlanilhaCancelada{};
  }
  if (planilha) planilha->save();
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
