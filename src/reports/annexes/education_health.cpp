/*
 * Builds annex XVIII, which shows per source the transfers received and the expenses committed,
 * liquidated and paid between the period's start and end dates. The source table is split into
 * four blocks: the first three feed the health group and the last feeds education. prepara first
 * reads every revenue and expense sum of the period in one statement. It then runs one statement
 * per block to list the block's sources that exist in FONRO, and matches each listed source to
 * those sums through its prefixes and EXTRA rule. The rows are merged and sorted in
 * RegistrosAnexoXVIII and copied into the packet the layout prints; fecha empties that packet.
 */
#include "reports/annexes/education_health.h"

#include "core/program/person.h"
#include "platform/db/query.h"
#include "platform/text/database_text.h"
#include "platform/value/errors.h"
#include "reports/frame/annex_layout.h"

#include <algorithm>

namespace murav::reports {

using namespace report;

namespace {

// The two group captions. kSaude is also what inclui compares to give idGrupo 1, and each row's
// total caption ends with its group's text.
const QString kSaude = QStringLiteral("SAÚDE");
const QString kEducacao = QStringLiteral("EDUCAÇÃO");

// A source of a block: its kind, kind id, the source codes with their names, the revenue
// code prefixes (without dots) of its transfers, and whether an expense ficha without the
// EXTRA mark counts as a budget one.
struct Fonte {
  // Printed as the TIPO group's caption and subtotal.
  const char* tipo;
  // Sort key of a row inside its group, after idGrupo; within each group every id shown belongs to
  // a single kind, which keeps each TIPO contiguous for the group breaks.
  int id;
  QList<std::pair<const char*, const char*>> codigos;  // FONRO, name
  // Compared with startsWith against the revenue code with its dots removed, so a prefix matches
  // every longer code that begins with it.
  QStringList prefixos;
  // Decides whether an expense group whose EXTRA is null counts; a marked group counts only when
  // its mark is "N".
  bool extraVazioConta;
};

// Pieces are split on single blanks; an empty piece from a doubled blank would be a prefix of
// every revenue code.
QStringList lista(const char* texto) { return QString::fromLatin1(texto).split(QLatin1Char(' ')); }

// Built once on first call and kept for the program's life. A source's position in its block
// becomes the INDICE column of the block statement, and prepara uses it to find the same Fonte
// again, so blocos() and prepara must both read this same list.
const QList<QList<Fonte>>& fontesPorBloco() {
  static const QList<QList<Fonte>> blocos{
      {
          {"SUS", 1, {{"12120000", "Transf. SUS Governos Municipais"}}, lista("17180311 77180391 171803 241803 24180391 1321"), true},
          {"SUS", 1, {{"12130000", "Transf. SUS Governo Estadual"}}, lista("172803 242803"), true},
          {"SUS", 1, {{"12140000", "Transf. SUS União - Bloco de Custeio"}}, lista("171803 241803"), true},
          {"SUS", 1, {{"12142100", "Transf. SUS União - Bloco de Custeio COVID-19"}}, lista("171803 241803"), true},
          {"SUS", 1, {{"12150000", "Transf. SUS União - Bloco de Investimento"}}, lista("171804 241804"), true},
          {"SUS", 1, {{"12152100", "Transf. SUS União - Bloco de Investimento COVID-19"}}, lista("171804 241804"), true},
      },
      {
          {"CONVÊNIOS", 3, {{"12200000", "Transf. de Convênios"}}, lista("17181010 17281010 24181010 24280310"), false},
          {"OUTROS RECURSOS VINCULADOS", 4,
           {{"12180000", "Demais transferências de recursos Federais vinculados ao combate à COVID-19"}}, lista("171899"), false},
          {"OUTROS RECURSOS VINCULADOS", 4,
           {{"12190000", "Transferências de recursos Estaduais vinculados ao combate à COVID-19"}}, lista("171899"), false},
      },
      {
          {"OUTROS RECURSOS VINCULADOS", 4, {{"12300000", "Operações de crédito"}}, lista("21180121"), false},
          {"OUTROS RECURSOS VINCULADOS", 4, {{"12400000", "Royalties do Petróleo"}}, lista("171802"), false},
          {"OUTROS RECURSOS VINCULADOS", 4, {{"12500000", "Receita de Impostos"}}, lista("1321"), false},
          {"OUTROS RECURSOS VINCULADOS", 4, {{"12900000", "Outros Recursos Vinculados"}},
           lista("21180121 21280121 13410211 24181011 17180461 17280191 17381091 13210041 73210041 171899 172899 173899 "
                 "175899 1321"),
           false},
      },
      {
          {"FNDE", 2, {{"11200000", "Transf. Salário Educação"}}, lista("17180511 1321 175801"), true},
          {"FNDE", 3, {{"11220000", "Transf. PNAE"}}, lista("17180531 77180531 1321 175801"), true},
          {"FNDE", 4,
           {{"11120000", "Transf. Fundeb 60%"},
            {"11130000", "Transf. Fundeb 40%"},
            {"11140000", "Transf. Fundeb 60% - Complementação da União"},
            {"11150000", "Transf. Fundeb 40% - Complementação da União"},
            {"11160000", "Transf. Fundeb - Entrada de Recursos"},
            {"11160060", "Transf. Fundeb - Destinação 60%"},
            {"11160040", "Transf. Fundeb - Destinação 40%"},
            {"11170000", "Transf. Fundeb - Complementação da União - Entrada de Recursos"},
            {"11170060", "Transf. Fundeb - Complementação da União - Destinação 60%"},
            {"11170040", "Transf. Fundeb - Complementação da União - Destinação 40%"},
            {"11210000", "Transf. FNDE ao PDDE"},
            {"11230000", "Transf. FNDE ao PNAE"},
            {"11240000", "Transf. FNDE ao PNATE"}},
           lista("17580111 1758021 77580111 17180911 17180521 77180521 17180541 77180541 17180591 77180591 1321 175801"),
           true},
          {"CONVÊNIOS", 5, {{"11250000", "Transf. de Convênios"}},
           lista("17181021 17281021 17381021 24281021 24280511 24381021 1321 175801"), false},
          {"OUTROS RECURSOS VINCULADOS", 6,
           {{"10900000", "Outros Recursos Não Vínculados"},
            {"11110000", "Receita Imposto e Transf. Imposto - Educação"},
            {"11300000", "Operações de Crédito"},
            {"11400000", "Royalties do Petróleo"},
            {"11500000", "Receita/Transf. Impostos - Remuneração de Depósitos Bancários"},
            {"11510000", "Transf. FUNDEB - Remuneração de Depósitos Bancários"},
            {"11520000", "Transf. FUNDEB União - Remuneração de Depósitos Bancários"},
            {"11900000", "Outros Recursos Vinculados"}},
           lista("21280111 21180111 13410211 13210011 13210021 13210031 73210011 73210021 73210031 13210041 73210041 "
                 "24180511 24181021 24280511 17381091 17389911 17280191 17381091 17389911 1321 1718991 175801"),
           false},
      },
  };
  return blocos;
}

// One select per source row (a row of several sources names each by a CASE on the code),
// with the source's place in its block; its amounts are filled from the period's sums.
QString selectDa(const Fonte& f, qsizetype indice) {
  // Names and codes are placed into the statement between single quotes, so none of them may
  // contain a quote.
  QString nome;
  QStringList codigos;
  // With one code the name is a plain literal; with several, a CASE picks each FONRO's name. For
  // example, FNDE id 4 gives CASE A.FONRO WHEN '11120000' THEN 'Transf. Fundeb 60%' … END.
  if (f.codigos.size() == 1) {
    nome = QStringLiteral("'%1'").arg(QString::fromUtf8(f.codigos.first().second));
  } else {
    nome = QStringLiteral("CASE A.FONRO");
    for (const auto& [codigo, n] : f.codigos)
      nome += QStringLiteral(" WHEN '%1' THEN '%2'").arg(QString::fromLatin1(codigo), QString::fromUtf8(n));
    nome += QStringLiteral(" END");
  }
  for (const auto& c : f.codigos) codigos << QStringLiteral("'%1'").arg(QString::fromLatin1(c.first));
  // DISTINCT gives one row per code found in FONRO, and a code absent from FONRO prints no row.
  // The casts give every select of a block the same column types for the UNION ALL.
  return QStringLiteral(
             "SELECT DISTINCT CAST('%1' AS VARCHAR(30)) AS TIPO, %2 AS ID, CAST(%3 AS VARCHAR(100)) AS FONTENOME, "
             "A.FONRO AS FONTE, %4 AS INDICE FROM FONRO A WHERE A.FONRO IN (%5)")
      .arg(QString::fromUtf8(f.tipo), QString::number(f.id), nome, QString::number(indice),
           codigos.join(QStringLiteral(", ")));
}

// The period's sums of every source at once, each read once: revenue per source and revenue
// code, expense (committed, liquidated, paid) per source and EXTRA mark; a row of the annex
// then adds the groups its source, codes and mark admit.
const QString kSomasDoPeriodo = QStringLiteral(
    "SELECT CAST('R' AS CHAR(1)) AS K, Y.FONRO, REPLACE(Y.CODRE, '.', '') AS CHAVE, SUM(Z.VAREC) AS VALOR "
    "FROM RECEIT Z INNER JOIN RECDIS Y ON Y.FICHA = Z.FICHA "
    "WHERE coalesce(Y.EXTRA, 'N') = 'N' AND Z.DTLAN BETWEEN :INICIO AND :FIM GROUP BY Y.FONRO, REPLACE(Y.CODRE, '.', '') "
    "UNION ALL SELECT 'E', Y.FONRO, Y.EXTRA, SUM(Z.VADEM) FROM DESPES Z INNER JOIN DESDIS Y ON Y.FICHA = Z.FICHA "
    "WHERE Z.DATAE BETWEEN :INICIO AND :FIM GROUP BY Y.FONRO, Y.EXTRA "
    "UNION ALL SELECT 'L', Y.FONRO, Y.EXTRA, SUM(V.VADEM) FROM VIEWLIQ V INNER JOIN DESPES Z ON Z.PKEMP = V.PKEMP "
    "INNER JOIN DESDIS Y ON Y.FICHA = Z.FICHA WHERE V.DATAE BETWEEN :INICIO AND :FIM GROUP BY Y.FONRO, Y.EXTRA "
    "UNION ALL SELECT 'P', Y.FONRO, Y.EXTRA, SUM(V.VAPAG) FROM VIEWVAPAG V INNER JOIN DESPES Z ON Z.PKEMP = V.PKEMP "
    "INNER JOIN DESDIS Y ON Y.FICHA = Z.FICHA WHERE V.DTPAG BETWEEN :INICIO AND :FIM GROUP BY Y.FONRO, Y.EXTRA");

// One group of the period's sums: its table, source, key (revenue code without dots, or the
// expense ficha's EXTRA mark, null as empty) and amount.
struct SomaDoPeriodo {
  // 'R' for revenue, 'E' for commitments, 'L' for liquidations and 'P' for payments, as the K
  // column of kSomasDoPeriodo sets them.
  QChar tabela;
  QString fonte;
  QString chave;
  // Needed because the key is turned into text, which cannot tell a null EXTRA or CODRE from an
  // empty one.
  bool chaveNula = false;
  Decimal valor;
};

// What the annex's old per-row sums selected, on the groups: the source's code, a revenue
// code starting with one of the prefixes, an expense ficha of the source's EXTRA rule.
struct SomasDaFonte {
  Decimal receita, empenhado, liquidado, pago;
};

// Walks every group of the period and keeps only those of this source code. A revenue group adds
// once when any prefix matches: a key "1718031100" matches both "17180311" and "171803" but adds
// one time. An expense group counts by its mark. For example, with extraVazioConta true, E groups
// of 100 (null mark), 50 ('S') and 30 ('N') give empenhado 130.
SomasDaFonte somasDa(const Fonte& f, const QString& codigo, const QList<SomaDoPeriodo>& somas) {
  SomasDaFonte r;
  for (const SomaDoPeriodo& s : somas) {
    if (s.fonte != codigo) continue;
    if (s.tabela == u'R') {
      // A revenue group with a null code has no text to compare with a prefix.
      if (s.chaveNula) continue;
      const bool prefixo = std::any_of(f.prefixos.begin(), f.prefixos.end(),
                                       [&](const QString& p) { return s.chave.startsWith(p); });
      if (prefixo) r.receita += s.valor;
      continue;
    }
    const bool conta = s.chaveNula ? f.extraVazioConta : s.chave == u"N";
    if (!conta) continue;
    if (s.tabela == u'E') r.empenhado += s.valor;
    if (s.tabela == u'L') r.liquidado += s.valor;
    if (s.tabela == u'P') r.pago += s.valor;
  }
  return r;
}

// Returns a default Decimal for zero and for any negative sum, so a source whose reversals
// outweigh its entries prints nothing in that column.
Decimal positivo(const Decimal& d) {
  return d.isNegative() || d.isZero() ? Decimal() : d;
}

// Lays out a landscape letter page with a names column and four 40-wide value columns at the right
// edge. GRUPO is the outer group and TIPO the inner one, added in that order, so the rows must
// arrive sorted by group and then by kind, as linhas() returns them.
ReportLayout layoutXVIII() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"), QStringLiteral("Anexo XVIII - Recursos Vinculados à Educação e Saúde"),
                                 Paper::Letter, Orientation::Landscape, QStringLiteral("cdsAuxAnexoXVIII"));
  l.noData = NoData::BlankReportWithMessage;
  const double w = larguraUtil(l.page);
  const double v = 40;
  // The first column takes all that the four value columns leave; value column i starts at w − (4
  // − i) × 40.
  QList<Coluna> cols{{{QString(), QStringLiteral("FONTES")}, 0, w - 4 * v, false}};
  const char* cabecas[] = {"Transferências recebidas", "Despesas empenhadas", "Despesas liquidadas", "Despesas Pagas"};
  for (int i = 0; i < 4; ++i) cols.append({{QString(), QString::fromUtf8(cabecas[i])}, w - (4 - i) * v, v, true});
  Band& h = cabecalhoDoAnexo(
      l, QStringLiteral("ANEXO XVIII"),
      QStringLiteral("DEMONSTRATIVO DOS RECURSOS VINCULADOS ÀS FUNÇÕES EDUCAÇÃO E SAÚDE POR FONTE DE RECURSOS"), cols);
  linhasDaResolucao147(h, w);
  Component emReais = label(QStringLiteral("EmReais"), QStringLiteral("Em R$"));
  // "Em R$" sits right-aligned in the last 30 units of the header.
  h.add(emReais.withFont(QStringLiteral("Arial"), 8).at(w - 30, 28, 30, 4).alignRight());
  const QStringList valores{QStringLiteral("RECEITA_TRANSF"), QStringLiteral("EMPENHADO"), QStringLiteral("LIQUIDADO"),
                            QStringLiteral("PAGO")};

  Group& g = l.addGroup(QStringLiteral("grpGrupo"), QStringLiteral("GRUPO"));
  // Health and education each start on their own page.
  g.newPage = true;
  Band& gh = g.setHeader(6, QStringLiteral("GrupoCabecalho"));
  Component gn = dataField(QStringLiteral("dbGrupo"), QStringLiteral("GRUPO"));
  gh.add(gn.withFont(QStringLiteral("Arial"), 9).bold().at(0.5, 1, w / 2, 4));
  Band& gf = g.setFooter(7, QStringLiteral("GrupoTotal"));
  Component gt = dataField(QStringLiteral("dbTotalGrupo"), QStringLiteral("TOTAL_GRUPO"));
  // Each row carries its own "TOTAL DE RECURSOS VINCULADOS À …" text, so the footer prints the
  // caption of the group it closes.
  gf.add(gt.withFont(QStringLiteral("Arial"), 8).bold().at(0.5, 1.5, cols[0].largura - 1, 4));
  // Passing the group's name makes the four sums restart at each group, and likewise for the
  // kind's subtotal below.
  somasNaLinha(gf, 1.5, cols, 1, valores, g.name);

  Group& t = l.addGroup(QStringLiteral("grpTipo"), QStringLiteral("TIPO"));
  Band& th = t.setHeader(5, QStringLiteral("TipoCabecalho"));
  Component tn = dataField(QStringLiteral("dbTipo"), QStringLiteral("TIPO"));
  th.add(tn.withFont(QStringLiteral("Arial"), 8).bold().at(2, 0.5, w / 2, 4));
  Band& tf = t.setFooter(6, QStringLiteral("TipoTotal"));
  tf.add(rotulo(QStringLiteral("lblSubtotal"), QStringLiteral("Subtotal"), 2, 1, 16));
  // The subtotal line repeats the kind's name after "Subtotal".
  Component ts = dataField(QStringLiteral("dbSubtotalTipo"), QStringLiteral("TIPO"));
  tf.add(ts.withFont(QStringLiteral("Arial"), 8).bold().at(18, 1, cols[0].largura - 19, 4));
  somasNaLinha(tf, 1, cols, 1, valores, t.name);

  Band& d = l.setDetail(5, QStringLiteral("Detalhe"));
  d.add(campoDaColuna(QStringLiteral("dbFonteNome"), QStringLiteral("FONTENOME"), cols[0]));
  // Value columns 1 to 4 take RECEITA_TRANSF, EMPENHADO, LIQUIDADO and PAGO in the order of their
  // headers.
  for (int i = 0; i < 4; ++i) d.add(campoDaColuna(QStringLiteral("db") + valores[i], valores[i], cols[i + 1]));
  // The signatures close the last group's page when they fit there: a page of signatures
  // alone would carry no figure they vouch for.
  Band& s = l.setSummary(24, QStringLiteral("Resumo"));
  localDataEAssinaturas(s, 8, w);
  rodapeDoAnexo(l);
  return l;
}

}  // namespace

// Each amount is raised to at least the default Decimal before it is added, whoever calls this
// method. The search is linear over the stored rows. A repeated key adds to the row stored first:
// amounts of 10 then 5 give 15. The merged row keeps the first row's id and source code.
void RegistrosAnexoXVIII::inclui(const QString& grupo, LinhaAnexoXVIII l) {
  l.receita = std::max(l.receita, Decimal());
  l.empenhado = std::max(l.empenhado, Decimal());
  l.liquidado = std::max(l.liquidado, Decimal());
  l.pago = std::max(l.pago, Decimal());
  // The group is part of the key: an education source never adds to a health row of the
  // same kind and name.
  for (LinhaAnexoXVIII& r : linhas_) {
    if (r.grupo == grupo && r.tipo == l.tipo && r.fonteNome == l.fonteNome) {
      r.receita += l.receita;
      r.empenhado += l.empenhado;
      r.liquidado += l.liquidado;
      r.pago += l.pago;
      return;
    }
  }
  // Group and idGrupo are set only on a new row; a match is found through the parameter, not
  // through the row's own grupo.
  l.grupo = grupo;
  // Any text other than kSaude gets 2, which puts it after health.
  l.idGrupo = grupo == kSaude ? 1 : 2;
  linhas_.append(std::move(l));
}

// Sorts a copy, so repeated calls leave the stored order as it was. The sort is stable, so rows
// equal on the three keys keep the order in which they were stored.
QList<LinhaAnexoXVIII> RegistrosAnexoXVIII::linhas() const {
  QList<LinhaAnexoXVIII> l = linhas_;
  std::stable_sort(l.begin(), l.end(), [](const LinhaAnexoXVIII& a, const LinhaAnexoXVIII& b) {
    return std::tie(a.idGrupo, a.id, a.fonte) < std::tie(b.idGrupo, b.id, b.fonte);
  });
  return l;
}

// The field names are declared in the same order as the values each row appends in prepara; a
// field added here needs its value at the same position there.
TdmAnexo_XVIII::TdmAnexo_XVIII() : TdmRelatorio(QStringLiteral("FrmAnexo_XVIII"), Referencia::Periodo) {
  relatorio.setLayout(layoutXVIII());
  for (const char* campo : {"GRUPO", "IDGRUPO", "TIPO", "ID", "FONTE", "FONTENOME", "RECEITA_TRANSF", "EMPENHADO",
                            "LIQUIDADO", "PAGO", "TOTAL_GRUPO"})
    pacote_.fields.append({QString::fromLatin1(campo)});
  // The source reads pacote_ through a reference under the data set name the layout uses. It is
  // declared after pacote_, so it is destroyed first.
  fonte_ = std::make_unique<PacketSource>(pacote_, QStringLiteral("cdsAuxAnexoXVIII"));
  relatorio.setDataSource(QStringLiteral("cdsAuxAnexoXVIII"), *fonte_);
}

QStringList TdmAnexo_XVIII::blocos() {
  QStringList b;
  for (const QList<Fonte>& bloco : fontesPorBloco()) {
    QStringList selects;
    for (qsizetype i = 0; i < bloco.size(); ++i) selects << selectDa(bloco[i], i);
    // ORDER BY 1,2,3,4 orders a block by kind, id, name and source code.
    b << selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1,2,3,4 ");
  }
  return b;
}

// Rebuilds everything on each call: the records are reset, the sums are read, the blocks are
// matched and the packet is refilled.
void TdmAnexo_XVIII::prepara(const EmpresaRelatorio&) {
  const QDate inicio = dataDoPeriodo(DTAINICIO);
  const QDate fim = dataDoPeriodo(DTAFIM);
  registros_ = {};
  QList<SomaDoPeriodo> somas;
  {
    // The sums query lives in its own scope and is finished before any block statement runs.
    db::Query q(*Conexao(), QStringLiteral("qrSomasAnexoXVIII"));
    q.setSql(kSomasDoPeriodo);
    q.setParam(u"INICIO", inicio);
    q.setParam(u"FIM", fim);
    // Codes and marks compare as the engine compares texts: trailing blanks do not count.
    const auto texto = [](const Value& v) { return text::withoutTrailingBlanks(v.asString()); };
    for (q.open(); !q.eof(); q.next()) {
      const Value chave = q.field(u"CHAVE");
      // chaveNula is taken from the raw value, before texto() turns a null into text.
      somas.append({q.field(u"K").asString().at(0), texto(q.field(u"FONRO")), texto(chave), chave.isNull(),
                    q.field(u"VALOR").asDecimal()});
    }
  }
  const QList<QList<Fonte>>& fontes = fontesPorBloco();
  const QStringList b = blocos();
  for (qsizetype i = 0; i < b.size(); ++i) {
    // The block's position chooses the group, and the same i indexes fontes and b in parallel.
    const QString grupo = i < 3 ? kSaude : kEducacao;
    db::Query q(*Conexao(), QStringLiteral("qrAnexoXVIII"));
    q.setSql(b[i]);
    // The block statement is opened outside the try, so only errors raised while its rows are read
    // reach the message below.
    q.open();
    try {
      for (; !q.eof(); q.next()) {
        LinhaAnexoXVIII l;
        l.tipo = q.field(u"TIPO").asString().trimmed();
        l.id = int(q.field(u"ID").asInteger());
        const QString codigo = q.field(u"FONTE").asString().trimmed();
        l.fonte = codigo.toInt();
        l.fonteNome = q.field(u"FONTENOME").asString().trimmed();
        // at() checks that INDICE names an entry of this block.
        const SomasDaFonte v = somasDa(fontes[i].at(q.field(u"INDICE").asInteger()), codigo, somas);
        l.receita = positivo(v.receita);
        l.empenhado = positivo(v.empenhado);
        l.liquidado = positivo(v.liquidado);
        l.pago = positivo(v.pago);
        registros_.inclui(grupo, std::move(l));
      }
    } catch (const Error& e) {
      // The other blocks still run and the report prints what was stored.
      person().show(QStringLiteral("Erro"),
                    QStringLiteral("Erro gravando registros do Anexo XVIII, Grupo : ") + grupo + QStringLiteral("\r\r(") +
                        e.message().trimmed() + u')',
                    MessageIcon::Error);
    }
  }
  // Rows go in sorted, with their values in the order of pacote_.fields.
  pacote_.rows.clear();
  for (const LinhaAnexoXVIII& l : registros_.linhas()) {
    pacote_.rows.append({l.grupo, l.idGrupo, l.tipo, l.id, l.fonte, l.fonteNome, l.receita, l.empenhado, l.liquidado,
                         l.pago, QStringLiteral("TOTAL DE RECURSOS VINCULADOS À ") + l.grupo});
  }
}

void TdmAnexo_XVIII::preencheCabecalho(const EmpresaRelatorio& empresa) {
  TdmRelatorio::preencheCabecalho(empresa);
  // The reference text is the start and end dates joined by " á ".
  relatorio.setText(u"MesRef", DTAINICIO + QStringLiteral(" á ") + DTAFIM);
}

// Only the packet is emptied; registros_ keeps its rows until the next prepara.
void TdmAnexo_XVIII::fecha() { pacote_.rows.clear(); }

}  // namespace murav::reports
