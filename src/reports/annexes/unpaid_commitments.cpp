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

// What sets the statements of the family apart.
struct Consulta {
  QString fonte;          // the routine that lists the commitments, with its date
  bool vinculoDoEmpenho;  // the resource link is the commitment's, not the ficha's
  bool subfuncao;         // education and the rest keep only known sub-functions
  QString condicao;
  QString dataLiquidacao;
  QString valores;
  QString agrupa;         // GROUP BY and HAVING; empty: one row per commitment
};

// The first liquidation of the commitment.
const QString kPrimeiraLiquidacao = QStringLiteral("(SELECT MIN(L.DATAE) FROM VIEWLIQ L WHERE L.PKEMP = A.PKEMP)");
const QString kGrupo14 = QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14 ");

Consulta consultaDe(Membro m) {
  const QString apagar = QStringLiteral("CALCULA_APAGAR(:data_fim)");
  if (anteriores(m)) {
    return {apagar, true, true, QStringLiteral("(B.BALCO like '3211%')"), kPrimeiraLiquidacao,
            QStringLiteral("SUM(D.VADEM) AS VADEM, SUM(A.PROCESSADO) AS PROCESSADO, SUM(A.NPROCESSADO) AS NPROCESSADO"),
            m == Membro::V_C ? kGrupo14 : QStringLiteral("GROUP BY 1,2,3,4,5,6 ")};
  }
  // Of the year's commitments the date prints only when some of it is liquidated and unpaid.
  return {apagar, false, true, QStringLiteral("(B.EXTRA = 'N')"),
          QStringLiteral("CASE WHEN A.PROCESSADO > 0.00 THEN %1 END").arg(kPrimeiraLiquidacao),
          QStringLiteral("D.VADEM, A.PROCESSADO, A.NPROCESSADO"), {}};
}

// Earlier years' commitments paid and cancelled up to the date, by the ficha's mark of
// liquidated ones (no mark: not liquidated); a commitment with none of the four is left out.
Consulta consultaPagosECancelados() {
  const QString processado = QStringLiteral("B.RPROC = 'S'");
  const QString naoProcessado = QStringLiteral("COALESCE(B.RPROC, '') IN ('', 'N')");
  const auto soma = [](const QString& quando, const char* valor) {
    return QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(quando, QString::fromLatin1(valor));
  };
  const QString pagoP = soma(processado, "A.VAPAG + A.VAPAGANULA");
  const QString pagoN = soma(naoProcessado, "A.VAPAG + A.VAPAGANULA");
  const QString anulaP = QStringLiteral("-") + soma(processado, "A.VADEMANULA");
  const QString anulaN = QStringLiteral("-") + soma(naoProcessado, "A.VADEMANULA");
  return {QStringLiteral("CALCULA_SITUACAO_COM_ANULACAO(:data_fim)"), false, false, QStringLiteral("(B.BALCO like '3211%')"),
          kPrimeiraLiquidacao,
          QStringLiteral("%1 AS PAGOPROCESSADO, %2 AS PAGONAOPROCESSADO, %3 AS ANULAPROCESSADO, %4 AS ANULANAOPROCESSADO")
              .arg(pagoP, pagoN, anulaP, anulaN),
          kGrupo14 + QStringLiteral("HAVING %1 <> 0 OR %2 <> 0 OR %3 <> 0 OR %4 <> 0 ").arg(pagoP, pagoN, anulaP, anulaN)};
}

QString joins(const Consulta& c, bool fonte, bool subfuncao) {
  QString j = QStringLiteral(
                  "FROM %1 A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                  "INNER JOIN DESPES D ON D.PKEMP = A.PKEMP INNER JOIN DESFOR F ON F.CODIF = A.CODIF "
                  "INNER JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA ")
                  .arg(c.fonte);
  j += c.vinculoDoEmpenho
           ? QStringLiteral("INNER JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO ")
           : QStringLiteral("INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO ");
  if (fonte) j += QStringLiteral("INNER JOIN FONRO FR ON FR.FONRO = COALESCE(D.FONRO, B.FONRO) ");
  j += QStringLiteral("INNER JOIN TABFUNCAO R ON R.FUNCAO = %1 ").arg(kFuncao);
  if (subfuncao)
    j += QStringLiteral("INNER JOIN TABSUBFUNCAO SF ON SF.SUBFUNCAO = SUBSTRING(%1 FROM 4 FOR 3) ").arg(kClassificacao);
  return j;
}

// The resource's order and name of a row of health or of education and the rest.
std::pair<QString, QString> recurso(bool saude) {
  if (saude) {
    return {QStringLiteral("CASE WHEN %1 THEN 1 ELSE 2 END").arg(kProprio),
            QStringLiteral("CASE WHEN %1 THEN E.NOME || ' - Recursos próprios' "
                           "ELSE E.NOME || ' - Recursos vinculados (SUS, Convênios, etc.)' END")
                .arg(kProprio)};
  }
  const QString vinculado = QStringLiteral("NOT (%1)").arg(kProprio);
  return {QStringLiteral("CASE WHEN B.TIPO = 'FO' AND %1 THEN 2 WHEN B.TIPO = 'FM' AND %1 THEN 3 WHEN %2 THEN 1 ELSE 4 END")
              .arg(vinculado, kProprio),
          QStringLiteral("CASE WHEN B.TIPO = 'FO' AND %1 THEN 'Fundeb 40%' WHEN B.TIPO = 'FM' AND %1 THEN 'Fundeb 60%' "
                         "WHEN %2 THEN 'Recursos Próprios' "
                         "ELSE 'Outros Recursos Vinculados (Sário, Educação, PNATE, etc.)' END")
              .arg(vinculado, kProprio)};
}

// The all-entities statement in three groups by function, health first, then education, then
// the rest, the last two only of known sub-functions where the family asks for them. One
// statement reads the routine that lists the commitments once: each row's group comes from
// its function (a row without a known function is in none), and identical rows count once,
// as a union of the groups would have them. By function, fund first, entity, resource, date.
QString porFuncao(const Consulta& c) {
  const QString saude = kFuncao + QStringLiteral(" = '10'");
  const auto [ordemSaude, tipoSaude] = recurso(true);
  const auto [ordemOutros, tipoOutros] = recurso(false);
  QString s = QStringLiteral(
                  "SELECT DISTINCT CASE WHEN %1 THEN 1 WHEN %2 = '12' THEN 2 ELSE 3 END AS ORDEM, "
                  "CASE WHEN E.TIPO = 4 THEN 1 ELSE 2 END AS ORDER_FUNDO, %2 AS FUNCAO, "
                  "CAST(%2 || ' - ' || COALESCE(R.NOME, '') AS VARCHAR(90)) AS NOME_FUNCAO, E.NOME, "
                  "CASE WHEN %1 THEN %3 ELSE %4 END AS ORDER_RECUR, "
                  "CAST(CASE WHEN %1 THEN %5 ELSE %6 END AS VARCHAR(160)) AS TIPO_RECUR, "
                  "FR.DESCRICAO AS NOME_FONTE_TCE, A.PKEMP, D.NEMPG, D.DATAE, %7 AS DATALIQ, %8 AS FUNCIONAL, "
                  "F.NOME AS CREDOR, %9 ")
                  .arg(saude, kFuncao, ordemSaude, ordemOutros, tipoSaude, tipoOutros, c.dataLiquidacao, kClassificacao,
                       c.valores);
  s += joins(c, true, false);
  if (c.subfuncao) {
    s += QStringLiteral("LEFT JOIN TABSUBFUNCAO SF ON SF.SUBFUNCAO = SUBSTRING(%1 FROM 4 FOR 3) ").arg(kClassificacao);
    s += QStringLiteral("WHERE %1 AND (%2 OR SF.SUBFUNCAO IS NOT NULL) ").arg(c.condicao, saude);
  } else {
    s += QStringLiteral("WHERE %1 ").arg(c.condicao);
  }
  // Commitments alike in everything the list is ordered by come by their key, so that the
  // same books print the same pages every time.
  return s + c.agrupa + QStringLiteral("ORDER BY 1,3,2,5,6,7,8,11,9");
}

// The column heads of the unpaid commitments; the caption over both amounts is their
// group's (sobreOsValores).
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
  // Two lines, as the classification's caption, so that neither runs into its neighbour.
  add({QStringLiteral("Data"), QStringLiteral("emissão")}, 20);
  add({QStringLiteral("Data"), QStringLiteral("liquidação")}, 20);
  add({QStringLiteral("Classificação funcional"), QStringLiteral("programática")}, 42);
  add({QString(), QStringLiteral("Credor")}, credor);
  add({QString(), QStringLiteral("Processado")}, valor, true);
  add({QString(), QStringLiteral("Não Processado")}, valor, true);
  return c;
}

// The caption over the two amounts, the last columns.
QList<TituloDeGrupo> sobreOsValores(const QList<Coluna>& c, const QString& valores) {
  return {{valores, int(c.size()) - 2, int(c.size()) - 1}};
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
  linhasDaResolucao147(b, larguraUtil(l.page));
  b.height += extra;
  return b;
}

Component texto(const QString& nome, const QString& campo, const Coluna& c, const QString& formato = {}) {
  Component t = dataField(nome, campo, formato);
  return t.withFont(QStringLiteral("Arial"), 7.5).at(c.esquerda + 0.5, 0.5, c.largura - 1, 4);
}

// A name longer than its column (a creditor, a resource source) wraps onto more lines.
Component textoLongo(const QString& nome, const QString& campo, const Coluna& c) {
  Component t = memo(nome, campo).growing();
  return t.withFont(QStringLiteral("Arial"), 7.5).at(c.esquerda + 0.5, 0.5, c.largura - 1, 4);
}

void detalhe(ReportLayout& l, const QList<Coluna>& c, int primeira, const QStringList& valores) {
  Band& d = l.setDetail(5, QStringLiteral("Detalhe"));
  const QString data = QStringLiteral("dd/mm/yyyy");
  d.add(texto(QStringLiteral("dbNempg"), QStringLiteral("NEMPG"), c[primeira]));
  d.add(texto(QStringLiteral("dbDatae"), QStringLiteral("DATAE"), c[primeira + 1], data));
  d.add(texto(QStringLiteral("dbDataliq"), QStringLiteral("DATALIQ"), c[primeira + 2], data));
  d.add(texto(QStringLiteral("dbFuncional"), QStringLiteral("FUNCIONAL"), c[primeira + 3]));
  d.add(textoLongo(QStringLiteral("dbCredor"), QStringLiteral("CREDOR"), c[primeira + 4]));
  valoresNaLinha(d, 0.5, c, primeira + 5, valores);
}

const QStringList kValores{QStringLiteral("PROCESSADO"), QStringLiteral("NPROCESSADO")};

// A landscape list by function (a page each), entity and kind of resource, with subtotals
// and the total lines of the summary.
ReportLayout layoutPorFuncao(const QString& anexo, const QStringList& titulo, const QString& cabecaValores,
                             const QStringList& valores, const QStringList& total) {
  ReportLayout l = layoutDoAnexo(QStringLiteral("Relatorio"), QStringLiteral("Anexo %1 - Restos a Pagar").arg(anexo.mid(6)),
                                 Paper::A4, Orientation::Landscape, QStringLiteral("cdsREL"));
  l.noData = NoData::BlankReportWithMessage;
  const double w = larguraUtil(l.page);
  cabecalho(l, anexo, titulo);
  const QList<Coluna> c = colunas(w, true);
  Group& f = l.addGroup(QStringLiteral("grpFuncao"), QStringLiteral("FUNCAO"));
  f.newPage = true;
  Band& fh = f.setHeader(16, QStringLiteral("FuncaoCabecalho"));
  const double base = faixaDeTitulos(fh, 0, c, w, QStringLiteral("Titulo"), sobreOsValores(c, cabecaValores));
  Component nf = dataField(QStringLiteral("dbNomeFuncao"), QStringLiteral("NOME_FUNCAO"));
  fh.add(nf.withFont(QStringLiteral("Arial"), 8).bold().at(0.5, base + 1, w - 1, 4));
  Band& ff = f.setFooter(6, QStringLiteral("FuncaoTotal"));
  // The subtotal captions reach the amounts and wrap there, never losing their end.
  Component sf = memo(QStringLiteral("dbSubtotalFuncao"), QStringLiteral("SUBTOTAL_FUNCAO")).growing();
  ff.add(sf.withFont(QStringLiteral("Arial"), 8).bold().at(0.5, 1, c[6].esquerda - 1, 4));
  somasNaLinha(ff, 1, c, 6, valores, f.name);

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
  Component sr = memo(QStringLiteral("dbSubtotalRecur"), QStringLiteral("SUBTOTAL_RECUR")).growing();
  rf.add(sr.withFont(QStringLiteral("Arial"), 8).bold().at(4, 1, c[6].esquerda - 5, 4));
  somasNaLinha(rf, 1, c, 6, valores, r.name);

  detalhe(l, c, 1, valores);
  l.detail->add(textoLongo(QStringLiteral("dbFonte"), QStringLiteral("NOME_FONTE_TCE"), c[0]));
  const double linhas = 4 * double(total.size());
  Band& s = l.setSummary(28 + linhas, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaTotal")).at(0, 0.3, w, 0.2));
  for (qsizetype i = 0; i < total.size(); ++i)
    s.add(rotulo(QStringLiteral("lblTotal%1").arg(i), total[i], 0.5, 1 + 4 * double(i), c[5].esquerda - 1));
  somasNaLinha(s, 1 + linhas - 4, c, 6, valores);
  localDataEAssinaturas(s, 10 + linhas, w);
  rodapeDoAnexo(l);
  return l;
}

const QString kTotalRestos = QStringLiteral("TOTAL DOS RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS");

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
  if (agrupado(m)) return layoutPorFuncao(anexo, titulos[i], QStringLiteral("VALORES"), kValores, {kTotalRestos});
  ReportLayout l = layoutDoAnexo(QStringLiteral("Relatorio"), QStringLiteral("Anexo %1 - Restos a Pagar").arg(anexo.mid(6)),
                                 Paper::A4, Orientation::Portrait, QStringLiteral("cdsREL"));
  l.noData = NoData::BlankReportWithMessage;
  const double w = larguraUtil(l.page);
  Band& h = cabecalho(l, anexo, titulos[i]);
  const QList<Coluna> c = colunas(w, false);
  h.height = faixaDeTitulos(h, h.height, c, w, QStringLiteral("Titulo"), sobreOsValores(c, QStringLiteral("VALORES"))) + 1;
  detalhe(l, c, 0, kValores);
  Band& s = l.setSummary(32, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaTotal")).at(0, 0.3, w, 0.2));
  s.add(rotulo(QStringLiteral("lblTotal"), kTotalRestos + QStringLiteral(" DO RPPS"), 0.5, 1, c[5].esquerda - 1));
  somasNaLinha(s, 1, c, 5, kValores);
  localDataEAssinaturas(s, 14, w);
  rodapeDoAnexo(l);
  return l;
}

// The subtotal captions of the function and resource groups.
void calculaSubtotais(ConsultaRelatorio& q) {
  q.calcula(QStringLiteral("SUBTOTAL_FUNCAO"), [](const ConsultaRelatorio& r) {
    return Value(QStringLiteral("Subtotal da Função ") + r.value(u"NOME_FUNCAO").asString());
  });
  q.calcula(QStringLiteral("SUBTOTAL_RECUR"), [](const ConsultaRelatorio& r) {
    return Value(QStringLiteral("Subtotal do ") + r.value(u"TIPO_RECUR").asString());
  });
}

ReportLayout layoutTC6(TdmAnexo_TC6::Anexo a) {
  const bool pagos = a == TdmAnexo_TC6::Anexo::VI_A_Pagos;
  const QString titulo =
      QStringLiteral("RELAÇÃO CONSOLIDADA DE RESTOS A PAGAR INSCRITOS EM EXERCÍCIOS ANTERIORES CUJO %1 TENHA OCORRIDO NO "
                     "EXERCÍCIO")
          .arg(pagos ? QStringLiteral("PAGAMENTO") : QStringLiteral("CANCELAMENTO"));
  return layoutPorFuncao(
      pagos ? QStringLiteral("ANEXO VI-A") : QStringLiteral("ANEXO VI-B"), {titulo},
      pagos ? QStringLiteral("Valor pago R$") : QStringLiteral("Valor Cancelado R$"),
      pagos ? QStringList{QStringLiteral("PAGOPROCESSADO"), QStringLiteral("PAGONAOPROCESSADO")}
            : QStringList{QStringLiteral("ANULAPROCESSADO"), QStringLiteral("ANULANAOPROCESSADO")},
      {kTotalRestos + QStringLiteral(" DE EXERCÍCIOS ANTERIORES"),
       pagos ? QStringLiteral("PAGOS NO EXERCÍCIO") : QStringLiteral("CANCELADOS NO EXERCÍCIO")});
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
  if (agrupado(membro)) calculaSubtotais(cdsREL);
  relatorio.setDataSource(QStringLiteral("cdsREL"), cdsREL);
}

QString TdmRestosAPagar::sql() const {
  const Consulta c = consultaDe(membro_);
  if (agrupado(membro_)) return porFuncao(c);
  QString s = QStringLiteral("SELECT A.PKEMP, D.NEMPG, D.DATAE, %1 AS DATALIQ, %2 AS FUNCIONAL, F.NOME AS CREDOR, %3 ")
                  .arg(c.dataLiquidacao, kClassificacao, c.valores);
  s += joins(c, false, true);
  s += QStringLiteral("WHERE %1 AND (E.TIPO = 8) ").arg(c.condicao);
  return s + c.agrupa + QStringLiteral("ORDER BY 3");
}

QDate TdmRestosAPagar::dataFim(const QString& exercicio) const { return ultimoDiaDoMesDeReferencia(FormTag, exercicio); }

void TdmRestosAPagar::prepara(const EmpresaRelatorio& empresa) {
  cdsREL.setSql(sql());
  cdsREL.setParam(u"data_fim", dataFim(empresa.exercicio));
}

TdmAnexo_TC6::TdmAnexo_TC6(Anexo anexo)
    : TdmRelatorio({}, Referencia::Mes), cdsREL(*Conexao(), QStringLiteral("cdsREL")) {
  relatorio.setLayout(layoutTC6(anexo));
  calculaSubtotais(cdsREL);
  relatorio.setDataSource(QStringLiteral("cdsREL"), cdsREL);
}

QString TdmAnexo_TC6::sql() const { return porFuncao(consultaPagosECancelados()); }

void TdmAnexo_TC6::prepara(const EmpresaRelatorio& empresa) {
  cdsREL.setSql(sql());
  cdsREL.setParam(u"data_fim", ultimoDiaDoMesDeReferencia(FormTag, empresa.exercicio));
}

}  // namespace murav::reports
