#include "reports/annexes/unpaid_commitments.h"

#include "core/database/main_data_module.h"
#include "platform/value/errors.h"
#include "reports/frame/annex_layout.h"

namespace murav::reports {

using namespace report;

namespace {

using Membro = TdmRestosAPagar::Membro;

bool agrupado(Membro m) { return m == Membro::V_A || m == Membro::V_C; }
bool anteriores(Membro m) { return m == Membro::V_C || m == Membro::V_D; }

const QString kClassificacao = QStringLiteral("COALESCE(D.CFPRO_ANT, B.CFPRO)");
const QString kFuncao = QStringLiteral("SUBSTRING(COALESCE(D.CFPRO_ANT, B.CFPRO) FROM 1 FOR 2)");
// An own resource: the link's kind is 'R' or empty.
const QString kProprio = QStringLiteral("COALESCE(V.TIPO, '') IN ('R', '')");

// The first liquidation of the commitment; of the year's commitments only when some of it
// is liquidated and unpaid.
QString dataLiquidacao(Membro m) {
  const QString primeira = QStringLiteral("(SELECT MIN(L.DATAE) FROM VIEWLIQ L WHERE L.PKEMP = A.PKEMP)");
  if (anteriores(m)) return primeira;
  return QStringLiteral("CASE WHEN A.PROCESSADO > 0.00 THEN %1 END").arg(primeira);
}

QString joins(Membro m, bool fonte, bool subfuncao) {
  QString j = QStringLiteral(
      "FROM CALCULA_APAGAR(:data_fim) A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
      "INNER JOIN DESPES D ON D.PKEMP = A.PKEMP INNER JOIN DESFOR F ON F.CODIF = A.CODIF "
      "INNER JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA ");
  j += anteriores(m) ? QStringLiteral("INNER JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO ")
                     : QStringLiteral("INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO ");
  if (fonte) j += QStringLiteral("INNER JOIN FONRO FR ON FR.FONRO = COALESCE(D.FONRO, B.FONRO) ");
  j += QStringLiteral("INNER JOIN TABFUNCAO R ON R.FUNCAO = %1 ").arg(kFuncao);
  if (subfuncao)
    j += QStringLiteral("INNER JOIN TABSUBFUNCAO SF ON SF.SUBFUNCAO = SUBSTRING(%1 FROM 4 FOR 3) ").arg(kClassificacao);
  return j;
}

QString condicao(Membro m) {
  return anteriores(m) ? QStringLiteral("(B.BALCO like '3211%')") : QStringLiteral("(B.EXTRA = 'N')");
}

QString valores(Membro m) {
  return anteriores(m) ? QStringLiteral("SUM(D.VADEM) AS VADEM, SUM(A.PROCESSADO) AS PROCESSADO, "
                                        "SUM(A.NPROCESSADO) AS NPROCESSADO")
                       : QStringLiteral("D.VADEM, A.PROCESSADO, A.NPROCESSADO");
}

// One part of the all-entities statement: health (1), education (2) or the rest (3).
QString parte(Membro m, int ordem) {
  QString ordemRecurso, tipoRecurso;
  if (ordem == 1) {
    ordemRecurso = QStringLiteral("CASE WHEN %1 THEN 1 ELSE 2 END").arg(kProprio);
    tipoRecurso = QStringLiteral(
                      "CASE WHEN %1 THEN E.NOME || ' - Recursos próprios' "
                      "ELSE E.NOME || ' - Recursos vinculados (SUS, Convênios, etc.)' END")
                      .arg(kProprio);
  } else {
    const QString vinculado = QStringLiteral("NOT (%1)").arg(kProprio);
    ordemRecurso = QStringLiteral(
                       "CASE WHEN B.TIPO = 'FO' AND %1 THEN 2 WHEN B.TIPO = 'FM' AND %1 THEN 3 WHEN %2 THEN 1 ELSE 4 END")
                       .arg(vinculado, kProprio);
    tipoRecurso = QStringLiteral(
                      "CASE WHEN B.TIPO = 'FO' AND %1 THEN 'Fundeb 40%' WHEN B.TIPO = 'FM' AND %1 THEN 'Fundeb 60%' "
                      "WHEN %2 THEN 'Recursos Próprios' "
                      "ELSE 'Outros Recursos Vinculados (Sário, Educação, PNATE, etc.)' END")
                      .arg(vinculado, kProprio);
  }
  const QString funcao = ordem == 1   ? kFuncao + QStringLiteral(" = '10'")
                         : ordem == 2 ? kFuncao + QStringLiteral(" = '12'")
                                      : kFuncao + QStringLiteral(" NOT IN ('10', '12')");
  QString s = QStringLiteral(
                  "SELECT %1 AS ORDEM, CASE WHEN E.TIPO = 4 THEN 1 ELSE 2 END AS ORDER_FUNDO, %2 AS FUNCAO, "
                  "CAST(%2 || ' - ' || COALESCE(R.NOME, '') AS VARCHAR(90)) AS NOME_FUNCAO, E.NOME, "
                  "%3 AS ORDER_RECUR, CAST(%4 AS VARCHAR(160)) AS TIPO_RECUR, FR.DESCRICAO AS NOME_FONTE_TCE, "
                  "A.PKEMP, D.NEMPG, D.DATAE, %5 AS DATALIQ, %6 AS FUNCIONAL, F.NOME AS CREDOR, %7 ")
                  .arg(QString::number(ordem), kFuncao, ordemRecurso, tipoRecurso, dataLiquidacao(m), kClassificacao,
                       valores(m));
  s += joins(m, true, ordem != 1);
  s += QStringLiteral("WHERE %1 AND %2 ").arg(condicao(m), funcao);
  if (anteriores(m)) s += QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14 ");
  return s;
}

// The column heads of the unpaid commitments.
QList<Coluna> colunas(double w, bool comFuncao) {
  const double valor = 30;
  const double fixo = comFuncao ? 60 : 0;
  const double credor = w - fixo - 18 - 20 - 20 - 42 - 2 * valor;
  double x = 0;
  QList<Coluna> c;
  const auto add = [&](QStringList t, double largura, bool v = false) {
    c.append({std::move(t), x, largura, v});
    x += largura;
  };
  if (comFuncao) add({QString(), QStringLiteral("FUNÇÃO")}, fixo);
  add({QString(), QStringLiteral("NEOP")}, 18);
  add({QString(), QStringLiteral("Data emissão")}, 20);
  add({QString(), QStringLiteral("Data liquidação")}, 20);
  add({QStringLiteral("Classificação funcional"), QStringLiteral("programática")}, 42);
  add({QString(), QStringLiteral("Credor")}, credor);
  add({QStringLiteral("VALORES"), QStringLiteral("Processado")}, valor, true);
  add({QString(), QStringLiteral("Não Processado")}, valor, true);
  return c;
}

// The court's header with a title of one or more lines; the reference under them.
Band& cabecalho(ReportLayout& l, const QString& anexo, const QStringList& titulo) {
  Band& b = cabecalhoDoAnexo(l, anexo, titulo.first(), {});
  const double extra = 5 * double(titulo.size() - 1);
  for (Component& c : b.components) {
    if (c.name == QStringLiteral("MesRef")) c.rect.top += extra;
  }
  for (qsizetype i = 1; i < titulo.size(); ++i) {
    Component t = label(QStringLiteral("Titulo%1").arg(i + 1), titulo[i]);
    b.add(t.withFont(QStringLiteral("Arial"), 11).bold().at(0, 19 + 5 * double(i), larguraUtil(l.page), 5).alignCenter());
  }
  const double w = larguraUtil(l.page);
  Component res = label(QStringLiteral("Resolucao"), QStringLiteral("Resolução TC Nº 147, de 1º de dezembro de 2021"));
  b.add(res.withFont(QStringLiteral("Arial"), 8).at(0, 0, w, 4).alignCenter());
  Component tc = label(QStringLiteral("AnexoTC"), QStringLiteral("ANEXO TC-147"));
  b.add(tc.withFont(QStringLiteral("Arial"), 8).bold().at(w - 60, 11, 60, 4).alignRight());
  b.height += extra;
  return b;
}

Component texto(const QString& nome, const QString& campo, const Coluna& c, const QString& formato = {}) {
  Component t = dataField(nome, campo, formato);
  return t.withFont(QStringLiteral("Arial"), 7.5).at(c.esquerda + 0.5, 0.5, c.largura - 1, 4);
}

void detalhe(ReportLayout& l, const QList<Coluna>& c, int primeira) {
  Band& d = l.setDetail(5, QStringLiteral("Detalhe"));
  const QString data = QStringLiteral("dd/mm/yyyy");
  d.add(texto(QStringLiteral("dbNempg"), QStringLiteral("NEMPG"), c[primeira]));
  d.add(texto(QStringLiteral("dbDatae"), QStringLiteral("DATAE"), c[primeira + 1], data));
  d.add(texto(QStringLiteral("dbDataliq"), QStringLiteral("DATALIQ"), c[primeira + 2], data));
  d.add(texto(QStringLiteral("dbFuncional"), QStringLiteral("FUNCIONAL"), c[primeira + 3]));
  d.add(texto(QStringLiteral("dbCredor"), QStringLiteral("CREDOR"), c[primeira + 4]));
  valoresNaLinha(d, 0.5, c, primeira + 5, {QStringLiteral("PROCESSADO"), QStringLiteral("NPROCESSADO")});
}

const QStringList kValores{QStringLiteral("PROCESSADO"), QStringLiteral("NPROCESSADO")};

ReportLayout layoutDe(Membro m) {
  const char* rotulos[] = {"ANEXO V-A", "ANEXO V-B", "ANEXO V-C", "ANEXO V-D"};
  const QList<QStringList> titulos{
      {QStringLiteral("RELAÇÃO CONSOLIDADA DE RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS, INSCRITOS NO EXERCÍCIO")},
      {QStringLiteral("RELAÇÃO CONSOLIDADA DE RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS"),
       QStringLiteral("DO REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL, INSCRITOS NO EXERCÍCIO")},
      {QStringLiteral("RELAÇÃO CONSOLIDADA DE RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS, INSCRITOS EM EXERCÍCIOS "
                      "ANTERIORES"),
       QStringLiteral("COM SALDOS A PAGAR ATÉ 31/12/ DO EXERCÍCIO REFERENTE À PRESTAÇÃO DE CONTAS")},
      {QStringLiteral("RELAÇÃO CONSOLIDADA DE RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS"),
       QStringLiteral("INSCRITOS EM EXERCÍCIOS ANTERIORES COM SALDOS A PAGAR ATÉ 31/12/ DO EXERCÍCIO"),
       QStringLiteral("REFERENTE À PRESTAÇÃO DE CONTAS DO REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL")},
  };
  const int i = int(m);
  const QString anexo = QString::fromLatin1(rotulos[i]);
  ReportLayout l = layoutDoAnexo(QStringLiteral("Relatorio"),
                                 QStringLiteral("Anexo %1 - Restos a Pagar").arg(anexo.mid(6)), Paper::A4,
                                 agrupado(m) ? Orientation::Landscape : Orientation::Portrait, QStringLiteral("cdsREL"));
  l.noData = NoData::BlankReportWithMessage;
  const double w = larguraUtil(l.page);
  Band& h = cabecalho(l, anexo, titulos[i]);
  if (agrupado(m)) {
    const QList<Coluna> c = colunas(w, true);
    Group& f = l.addGroup(QStringLiteral("grpFuncao"), QStringLiteral("FUNCAO"));
    f.newPage = true;
    Band& fh = f.setHeader(16, QStringLiteral("FuncaoCabecalho"));
    const double base = faixaDeTitulos(fh, 0, c, w);
    Component nf = dataField(QStringLiteral("dbNomeFuncao"), QStringLiteral("NOME_FUNCAO"));
    fh.add(nf.withFont(QStringLiteral("Arial"), 8).bold().at(0.5, base + 1, w - 1, 4));
    Band& ff = f.setFooter(6, QStringLiteral("FuncaoTotal"));
    Component sf = dataField(QStringLiteral("dbSubtotalFuncao"), QStringLiteral("SUBTOTAL_FUNCAO"));
    ff.add(sf.withFont(QStringLiteral("Arial"), 8).bold().at(0.5, 1, c[5].esquerda - 1, 4));
    somasNaLinha(ff, 1, c, 6, kValores, f.name);

    Group& n = l.addGroup(QStringLiteral("grpNome"), QStringLiteral("NOME"));
    Band& nh = n.setHeader(5, QStringLiteral("EntidadeCabecalho"));
    Component ne = dataField(QStringLiteral("dbNome"), QStringLiteral("NOME"));
    nh.add(ne.withFont(QStringLiteral("Arial"), 8).bold().at(0.5, 0.5, w - 1, 4));

    Group& r = l.addGroup(QStringLiteral("grpRecurso"), QStringLiteral("TIPO_RECUR"));
    r.keepTogether = true;
    Band& rh = r.setHeader(5, QStringLiteral("RecursoCabecalho"));
    Component tr = dataField(QStringLiteral("dbTipoRecur"), QStringLiteral("TIPO_RECUR"));
    rh.add(tr.withFont(QStringLiteral("Arial"), 8).bold().at(4, 0.5, w - 5, 4));
    Band& rf = r.setFooter(6, QStringLiteral("RecursoTotal"));
    Component sr = dataField(QStringLiteral("dbSubtotalRecur"), QStringLiteral("SUBTOTAL_RECUR"));
    rf.add(sr.withFont(QStringLiteral("Arial"), 8).bold().at(4, 1, c[5].esquerda - 5, 4));
    somasNaLinha(rf, 1, c, 6, kValores, r.name);

    detalhe(l, c, 1);
    Band& d = *l.detail;
    d.add(texto(QStringLiteral("dbFonte"), QStringLiteral("NOME_FONTE_TCE"), c[0]));
    Band& s = l.setSummary(32, QStringLiteral("Resumo"));
    s.add(horizontalLine(QStringLiteral("linhaTotal")).at(0, 0.3, w, 0.2));
    s.add(rotulo(QStringLiteral("lblTotal"), QStringLiteral("TOTAL DOS RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS"),
                 0.5, 1, c[5].esquerda - 1));
    somasNaLinha(s, 1, c, 6, kValores);
    localDataEAssinaturas(s, 14, w);
  } else {
    const QList<Coluna> c = colunas(w, false);
    const double topo = h.height;
    h.height = faixaDeTitulos(h, topo, c, w) + 1;
    detalhe(l, c, 0);
    Band& s = l.setSummary(32, QStringLiteral("Resumo"));
    s.add(horizontalLine(QStringLiteral("linhaTotal")).at(0, 0.3, w, 0.2));
    s.add(rotulo(QStringLiteral("lblTotal"),
                 QStringLiteral("TOTAL DOS RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS DO RPPS"), 0.5, 1,
                 c[5].esquerda - 1));
    somasNaLinha(s, 1, c, 5, kValores);
    localDataEAssinaturas(s, 14, w);
  }
  rodapeDoAnexo(l);
  return l;
}

QString formularioDe(Membro m) {
  // Only the year's members take a template of their own.
  switch (m) {
    case Membro::V_A: return QStringLiteral("FrmAnexo_TC5A");
    case Membro::V_B: return QStringLiteral("FrmAnexo_TC5B");
    case Membro::V_C:
    case Membro::V_D: return {};
  }
  return {};
}

}  // namespace

TdmRestosAPagar::TdmRestosAPagar(Membro membro)
    : TdmRelatorio(formularioDe(membro), Referencia::Mes), cdsREL(*Conexao(), QStringLiteral("cdsREL")), membro_(membro) {
  relatorio.setLayout(layoutDe(membro));
  if (agrupado(membro)) {
    cdsREL.calcula(QStringLiteral("SUBTOTAL_FUNCAO"), [](const ConsultaRelatorio& r) {
      return Value(QStringLiteral("Subtotal da Função ") + r.value(u"NOME_FUNCAO").asString());
    });
    cdsREL.calcula(QStringLiteral("SUBTOTAL_RECUR"), [](const ConsultaRelatorio& r) {
      return Value(QStringLiteral("Subtotal do ") + r.value(u"TIPO_RECUR").asString());
    });
  }
  relatorio.setDataSource(QStringLiteral("cdsREL"), cdsREL);
}

QString TdmRestosAPagar::sql() const {
  if (agrupado(membro_)) {
    return parte(membro_, 1) + QStringLiteral("UNION ") + parte(membro_, 2) + QStringLiteral("UNION ") +
           parte(membro_, 3) + QStringLiteral("ORDER BY 1,3,2,5,6,7,8,11");
  }
  QString s = QStringLiteral("SELECT A.PKEMP, D.NEMPG, D.DATAE, %1 AS DATALIQ, %2 AS FUNCIONAL, F.NOME AS CREDOR, %3 ")
                  .arg(dataLiquidacao(membro_), kClassificacao, valores(membro_));
  s += joins(membro_, false, true);
  s += QStringLiteral("WHERE %1 AND (E.TIPO = 8) ").arg(condicao(membro_));
  if (anteriores(membro_)) s += QStringLiteral("GROUP BY 1,2,3,4,5,6 ");
  return s + QStringLiteral("ORDER BY 3");
}

QDate TdmRestosAPagar::dataFim(const QString& exercicio) const {
  bool ok = false;
  const int ano = exercicio.trimmed().toInt(&ok);
  if (!ok || FormTag < 1 || FormTag > 12)
    throw Error(QStringLiteral("Mês de referência inválido: %1/%2.").arg(FormTag).arg(exercicio));
  return QDate(ano, FormTag, UltimoDiaMes(FormTag, ano));
}

void TdmRestosAPagar::prepara(const EmpresaRelatorio& empresa) {
  cdsREL.setSql(sql());
  cdsREL.setParam(u"data_fim", dataFim(empresa.exercicio));
}

}  // namespace murav::reports
