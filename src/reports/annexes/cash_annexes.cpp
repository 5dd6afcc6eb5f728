#include "reports/annexes/cash_annexes.h"

#include "reports/frame/annex_layout.h"

namespace murav::reports {

using namespace report;

namespace {

// The sum of one column of the daily entries per balance code, over the dates `quando`
// admits; only codes of extra-budget fichas, the ones the annex lists.
QString somaPorConta(const char* coluna, const char* quando) {
  return QStringLiteral(
             "SELECT C.BALCO, SUM(C.%1) FROM CONDIA C WHERE %2 AND C.BALCO IN "
             "(SELECT D.BALCO FROM DESDIS D WHERE D.EXTRA = 'S') GROUP BY C.BALCO")
      .arg(QLatin1String(coluna), QLatin1String(quando));
}

ReportLayout layoutAnexoIV() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"), QStringLiteral("Anexo TC-04 - Balancete Extra Orçamentário"),
                                 Paper::A4, Orientation::Landscape, QStringLiteral("qrAnalitico"));
  const double w = larguraUtil(l.page);
  const double v = 32;
  const QString devedor = QStringLiteral("Devedor");
  const QString credor = QStringLiteral("Credor");
  const QString ativo = QStringLiteral("Ativo Realizado");
  const QString passivo = QStringLiteral("Passivo Financ.");
  const QList<Coluna> cols{
      {{QString(), QString(), QStringLiteral("Descrição")}, 0, w - 6 * v, false},
      {{QString(), devedor, ativo}, w - 6 * v, v, true},
      {{QString(), credor, passivo}, w - 5 * v, v, true},
      {{QString(), QStringLiteral("Débito"), QStringLiteral("Receita")}, w - 4 * v, v, true},
      {{QString(), QStringLiteral("Crédito"), QStringLiteral("Despesa")}, w - 3 * v, v, true},
      {{QString(), devedor, ativo}, w - 2 * v, v, true},
      {{QString(), credor, passivo}, w - v, v, true},
  };
  Band& h = cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-04"), QStringLiteral("BALANCETE EXTRA ORÇAMENTARIO"), cols);
  const QStringList grupos{QStringLiteral("Saldo Anterior"), QStringLiteral("Movimento do Período"),
                           QStringLiteral("Saldo Atual")};
  for (int i = 0; i < 3; ++i)
    h.add(rotulo(QStringLiteral("lblGrupo%1").arg(i), grupos[i], w - (6 - 2 * i) * v, 33.5, 2 * v).alignCenter());

  // The columns hold, in order: the earlier credits and debits, the period's credits and
  // debits, and the resulting balance, a debit one under "Devedor" and a credit one under
  // "Credor".
  const QStringList valores{QStringLiteral("AntCre"),    QStringLiteral("AntDeb"),  QStringLiteral("Inscricao"),
                            QStringLiteral("Baixa"),     QStringLiteral("AtuCred"), QStringLiteral("AtuDev")};
  Band& d = l.setDetail(5, QStringLiteral("Detalhe"));
  d.add(campoDaColuna(QStringLiteral("dbTitco"), QStringLiteral("titco"), cols[0]));
  valoresNaLinha(d, 0.5, cols, 1, valores);

  Band& s = l.setSummary(34, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaTotal")).at(0, 0.3, w, 0.2));
  s.add(rotulo(QStringLiteral("lblTotalGeral"), QStringLiteral("Total Geral"), 0.5, 1, 40));
  somasNaLinha(s, 1, cols, 1, valores);
  assinaturas(s, 20, w);
  rodapeDoAnexo(l);
  return l;
}

}  // namespace

TdmAnexo_IV::TdmAnexo_IV()
    : TdmRelatorio(QStringLiteral("FrmAnexo_IV"), Referencia::Periodo),
      qrAnalitico(*Conexao(), QStringLiteral("qrAnalitico")),
      qrAntCredito(QStringLiteral("AntCre"), somaPorConta("CREDI", "C.DATAE < :Inicio")),
      qrAntDebito(QStringLiteral("AntDeb"), somaPorConta("DEBIT", "C.DATAE < :Inicio")),
      qrInscricao(QStringLiteral("Inscricao"), somaPorConta("CREDI", "C.DATAE BETWEEN :Inicio AND :Fim")),
      qrBaixa(QStringLiteral("Baixa"), somaPorConta("DEBIT", "C.DATAE BETWEEN :Inicio AND :Fim")) {
  relatorio.setLayout(layoutAnexoIV());
  const QStringList chave{QStringLiteral("balco")};
  for (const MedidaRelatorio* m : {&qrAntCredito, &qrAntDebito, &qrInscricao, &qrBaixa})
    qrAnalitico.busca(m->nome(), *m, chave);
  // The balance after the period: credits over debits print under "Credor", the opposite
  // under "Devedor"; the other column stays blank, and so do both when they are equal.
  const auto liquido = [](const ConsultaRelatorio& r) {
    return r.decimal(u"AntCre") - r.decimal(u"AntDeb") + r.decimal(u"Inscricao") - r.decimal(u"Baixa");
  };
  qrAnalitico.calcula(QStringLiteral("AtuDev"), [liquido](const ConsultaRelatorio& r) {
    const Decimal n = liquido(r);
    return n >= Decimal() ? Value(n) : Value();
  });
  qrAnalitico.calcula(QStringLiteral("AtuCred"), [liquido](const ConsultaRelatorio& r) {
    const Decimal n = liquido(r);
    return n < Decimal() ? Value(-n) : Value();
  });
  relatorio.setDataSource(QStringLiteral("qrAnalitico"), qrAnalitico);
}

void TdmAnexo_IV::prepara(const EmpresaRelatorio&) {
  const QDate inicio = dataDoPeriodo(DTAINICIO);
  const QDate fim = dataDoPeriodo(DTAFIM);
  qrAntCredito.abre(*Conexao(), {{QStringLiteral("Inicio"), inicio}});
  qrAntDebito.abre(*Conexao(), {{QStringLiteral("Inicio"), inicio}});
  qrInscricao.abre(*Conexao(), {{QStringLiteral("Inicio"), inicio}, {QStringLiteral("Fim"), fim}});
  qrBaixa.abre(*Conexao(), {{QStringLiteral("Inicio"), inicio}, {QStringLiteral("Fim"), fim}});
  qrAnalitico.setSql(QStringLiteral(
      "select distinct condia.balco, condia.titco from condia inner join desdis on desdis.balco=condia.balco and "
      "desdis.extra='S' order by 1, 2"));
}

void TdmAnexo_IV::fecha() {
  qrAnalitico.fecha();
  for (MedidaRelatorio* m : {&qrAntCredito, &qrAntDebito, &qrInscricao, &qrBaixa}) m->fecha();
}

}  // namespace murav::reports
