#include "reports/annexes/pension_fund.h"

#include "platform/db/query.h"
#include "reports/frame/annex_layout.h"

namespace murav::reports {

using namespace report;

namespace {

QString receitaComo(std::initializer_list<const char*> prefixos) {
  QStringList l;
  for (const char* p : prefixos) l << QStringLiteral("codre like '%1%'").arg(QString::fromLatin1(p));
  return u'(' + l.join(QStringLiteral(" or ")) + u')';
}
QString despesaComo(std::initializer_list<const char*> prefixos) {
  QStringList l;
  for (const char* p : prefixos) l << QStringLiteral("(desdis.catec like '%1%')").arg(QString::fromLatin1(p));
  return u'(' + l.join(QStringLiteral(" or ")) + u')';
}

// The revenue lines in order, each with its condition on the revenue code.
QList<std::pair<QString, QString>> linhasDaReceita() {
  const QString contribuicoes = receitaComo({"1210.29.01", "1210.29.07", "1210.46.01"});
  const QString patrimonial = receitaComo({"1320", "1321"});
  const QString outras = receitaComo({"1910", "1912", "1920", "1922.99", "1990.99"});
  const QString tudo = receitaComo({"1210.29.01", "1210.29.07", "1210.46.01", "1320", "1321", "1910", "1912", "1920",
                                    "1922.99", "1990.99"});
  const QString capital = receitaComo({"2590"});
  return {
      {QStringLiteral("1000.00.00"), tudo},
      {QStringLiteral("1200.00.00"), contribuicoes},
      {QStringLiteral("1210.00.00"), contribuicoes},
      {QStringLiteral("1210.29.00"), receitaComo({"1210.29.01", "1210.29.07"})},
      {QStringLiteral("1210.29.01"), receitaComo({"1210.29.01"})},
      {QStringLiteral("1210.29.07"), receitaComo({"1210.29.07"})},
      {QStringLiteral("1210.46.00"), receitaComo({"1210.46.01"})},
      {QStringLiteral("1210.46.01"), receitaComo({"1210.46.01"})},
      {QStringLiteral("1300.00.00"), patrimonial},
      {QStringLiteral("1320.00.00"), receitaComo({"1320"})},
      {QStringLiteral("1321.00.00"), receitaComo({"1321"})},
      {QStringLiteral("1900.00.00"), outras},
      {QStringLiteral("1910.00.00"), receitaComo({"1910"})},
      {QStringLiteral("1912.00.00"), receitaComo({"1912"})},
      {QStringLiteral("1920.00.00"), receitaComo({"1920"})},
      {QStringLiteral("1922.00.00"), receitaComo({"1922.99"})},
      {QStringLiteral("1922.99.00"), receitaComo({"1922.99"})},
      {QStringLiteral("1990.00.00"), receitaComo({"1990.99"})},
      {QStringLiteral("1990.99.00"), receitaComo({"1990.99"})},
      {QStringLiteral("2000.00.00"), capital},
      {QStringLiteral("2500.00.00"), capital},
      {QStringLiteral("2590.00.00"), capital},
      // The total's list differs from the lines' (1922% in place of 1920% and 1922.99%).
      {QStringLiteral("TOTAL"), receitaComo({"1210.29.01", "1210.29.07", "1210.46.01", "1320", "1321", "1910", "1912",
                                             "1922", "1990.99", "2590"})},
  };
}

QList<std::pair<QString, QString>> linhasDaDespesa() {
  QList<std::pair<QString, QString>> l{
      {QStringLiteral("3.0.00.00"), despesaComo({"3.1.90.01", "3.1.90.03", "3.1.90.05", "3.1.90.09", "3.3.90.30",
                                                  "3.3.90.33", "3.3.90.35", "3.3.90.36", "3.3.90.39", "3.3.90.93"})},
      {QStringLiteral("3.1.00.00"), despesaComo({"3.1.90.01", "3.1.90.03", "3.1.90.05", "3.1.90.09"})},
  };
  for (const char* c : {"3.1.90.01", "3.1.90.03", "3.1.90.05", "3.1.90.09"})
    l.append({QString::fromLatin1(c), despesaComo({c})});
  l.append({QStringLiteral("3.3.00.00"), despesaComo({"3.3.90.30", "3.3.90.33", "3.3.90.35", "3.3.90.36", "3.3.90.39",
                                                      "3.3.90.93", "3.3.90.47"})});
  for (const char* c : {"3.3.90.30", "3.3.90.33", "3.3.90.35", "3.3.90.36", "3.3.90.39", "3.3.90.93", "3.3.90.47"})
    l.append({QString::fromLatin1(c), despesaComo({c})});
  for (const char* c : {"4.0.00.00", "4.5.00.00", "4.5.90.63"}) l.append({QString::fromLatin1(c), despesaComo({"4.5.90.63"})});
  l.append({QStringLiteral("TOTAL"), despesaComo({"3.1.90.01", "3.1.90.03", "3.1.90.09", "3.3.90.30", "3.3.90.33",
                                                  "3.3.90.35", "3.3.90.36", "3.3.90.39", "3.3.90.93", "3.3.90.47",
                                                  "4.5.90.63"})});
  return l;
}

const QList<FieldDef> kCampos{{QStringLiteral("CONTA")}, {QStringLiteral("NOME")}, {QStringLiteral("VALMES")},
                              {QStringLiteral("VALACU")}};

// Columns: code, name, the period's debit and credit, the year's debit and credit.
QList<Coluna> colunas(double w) {
  const double v = 26;
  return {{{QStringLiteral("Classificação Orçamentária"), QStringLiteral("Código")}, 0, 22, false},
          {{QString(), QStringLiteral("Especificação")}, 22, w - 22 - 4 * v, false},
          {{QStringLiteral("No Mês"), QStringLiteral("Saldo Devedor")}, w - 4 * v, v, true},
          {{QString(), QStringLiteral("Saldo Credor")}, w - 3 * v, v, true},
          {{QStringLiteral("Até o Mês"), QStringLiteral("Saldo Devedor")}, w - 2 * v, v, true},
          {{QString(), QStringLiteral("Saldo Credor")}, w - v, v, true}};
}

// The lines of one list: the rule above the total line, code, name and the two amounts in
// the debit (expenditure) or credit (revenue) columns.
void linhas(Band& d, const QList<Coluna>& c, double w, const QString& regua, bool credito) {
  d.add(horizontalLine(regua).at(0, 0.1, w, 0.2));
  d.add(campoDaColuna(QStringLiteral("dbConta") + regua, QStringLiteral("CONTA"), c[0]));
  d.add(campoDaColuna(QStringLiteral("dbNome") + regua, QStringLiteral("NOME"), c[1]));
  d.add(campoDaColuna(QStringLiteral("dbValMes") + regua, QStringLiteral("VALMES"), c[credito ? 3 : 2]));
  d.add(campoDaColuna(QStringLiteral("dbValAcu") + regua, QStringLiteral("VALACU"), c[credito ? 5 : 4]));
}

ReportLayout layoutFunPrevI() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"),
                                 QStringLiteral("Fundo de Previdência Social - Execução Orçamentária"), Paper::Letter,
                                 Orientation::Portrait, QStringLiteral("ppDBPipeline1"));
  const double w = larguraUtil(l.page);
  const QList<Coluna> c = colunas(w);
  cabecalhoDoAnexo(l, QString(), QStringLiteral("FUNDO DE PREVIDÊNCIA SOCIAL - EXECUÇÃO ORÇAMENTÁRIA"), c);
  Band& d = l.setDetail(5, QStringLiteral("ppDetailBand1"));
  d.beforePrint = QStringLiteral("ppDetailBand1BeforePrint");
  linhas(d, c, w, QStringLiteral("ppLine8"), true);

  ReportLayout despesa;
  despesa.name = QStringLiteral("Despesa");
  despesa.dataSource = QStringLiteral("ppDBPipeline2");
  despesa.noData = NoData::BlankReport;
  Band& dd = despesa.setDetail(5, QStringLiteral("ppDetailBand2"));
  dd.beforePrint = QStringLiteral("ppDetailBand2BeforePrint");
  linhas(dd, c, w, QStringLiteral("ppLine16"), false);

  Band& s = l.setSummary(40, QStringLiteral("Resumo"));
  s.add(subreport(QStringLiteral("srDespesa"), despesa).at(0, 2, w, 10));
  assinaturas(s, 26, w);
  rodapeDoAnexo(l);
  return l;
}

}  // namespace

QString nomeDaReceita(const QString& conta, const QString& nome) {
  int recuo = 8;
  if (conta.mid(8, 2) == QStringLiteral("00")) recuo = 6;
  if (conta.mid(5, 5) == QStringLiteral("00.00")) recuo = 4;
  if (conta.mid(2, 8) == QStringLiteral("00.00.00")) recuo = 2;
  if (conta.mid(1, 9) == QStringLiteral("000.00.00")) recuo = 0;
  QString n = QString(recuo, u' ') + nome;
  if (conta == QStringLiteral("1321.00.00")) n += QStringLiteral(" (Rend. Aplicação)");
  return n;
}

QString nomeDaDespesa(const QString& conta, const QString& nome) {
  int recuo = 6;
  if (conta.mid(7, 2) == QStringLiteral("00")) recuo = 4;
  if (conta.mid(4, 5) == QStringLiteral("00.00")) recuo = 2;
  if (conta.mid(2, 7) == QStringLiteral("0.00.00")) recuo = 0;
  return QString(recuo, u' ') + nome;
}

TdmFunPrev_I::TdmFunPrev_I() : TdmRelatorio(QStringLiteral("FrmFunPrev_I"), Referencia::Periodo) {
  relatorio.setLayout(layoutFunPrevI());
  qrRec_.fields = kCampos;
  qrDes_.fields = kCampos;
  fonteRec_ = std::make_unique<PacketSource>(qrRec_, QStringLiteral("qrRec"));
  fonteDes_ = std::make_unique<PacketSource>(qrDes_, QStringLiteral("qrDes"));
  relatorio.setDataSource(QStringLiteral("ppDBPipeline1"), *fonteRec_);
  relatorio.setDataSource(QStringLiteral("ppDBPipeline2"), *fonteDes_);
  // The rule line stands only above the total line.
  relatorio.setHandler(QStringLiteral("ppDetailBand1BeforePrint"), [this] {
    relatorio.setVisible(u"ppLine8", fonteRec_->value(u"CONTA").asString() == QStringLiteral("TOTAL"));
  });
  relatorio.setHandler(QStringLiteral("ppDetailBand2BeforePrint"), [this] {
    relatorio.setVisible(u"ppLine16", fonteDes_->value(u"CONTA").asString() == QStringLiteral("TOTAL"));
  });
}

void TdmFunPrev_I::IncluirConta(const QString& conta, const QString& filtro, const QDate& data1, const QDate& data2,
                                DataPacket& dataSet) {
  const bool receita = &dataSet == &qrRec_;
  db::Query q(*Conexao(), QStringLiteral("qrAux"));
  QString nome;
  if (conta != QStringLiteral("TOTAL")) {
    q.setSql(receita ? QStringLiteral("select nomre from rectab where substring(codre from 1 for 10) = :CONTA")
                     : QStringLiteral("select nome from tabcatec where substring(catec from 1 for 9) = :CONTA"));
    q.setParam(u"CONTA", conta);
    q.open();
    const QString lido = q.eof() ? QString() : q.field(0).asString();
    q.close();
    nome = receita ? nomeDaReceita(conta, lido) : nomeDaDespesa(conta, lido);
  }
  const QString soma =
      receita ? QStringLiteral("select sum(varec) as Total from receit  left join recdis on recdis.ficha=receit.ficha  "
                               "where %1 and dtlan<=:DATA2 and recdis.tipo='PR'")
              : QStringLiteral("select sum(vadem) as Total from despes  left join desdis on desdis.ficha=despes.ficha  "
                               "where %1 and datae<=:DATA2 and desdis.tipo='PR'");
  const QString desde = receita ? QStringLiteral(" and dtlan>=:DATA1") : QStringLiteral(" and datae>=:DATA1");
  const auto total = [&](bool doPeriodo) {
    q.setSql(soma.arg(filtro) + (doPeriodo ? desde : QString()));
    q.setParam(u"DATA2", data2);
    if (doPeriodo) q.setParam(u"DATA1", data1);
    q.open();
    const Decimal t = q.field(0).asDecimal();
    q.close();
    return t;
  };
  const Decimal mes = total(true);
  const Decimal acumulado = total(false);
  dataSet.rows.append({conta, nome, mes, acumulado});
}

void TdmFunPrev_I::prepara(const EmpresaRelatorio&) {
  const QDate data1 = dataDoPeriodo(DTAINICIO);
  const QDate data2 = dataDoPeriodo(DTAFIM);
  qrRec_.rows.clear();
  qrDes_.rows.clear();
  for (const auto& [conta, filtro] : linhasDaReceita()) IncluirConta(conta, filtro, data1, data2, qrRec_);
  for (const auto& [conta, filtro] : linhasDaDespesa()) IncluirConta(conta, filtro, data1, data2, qrDes_);
}

void TdmFunPrev_I::preencheCabecalho(const EmpresaRelatorio& empresa) {
  TdmRelatorio::preencheCabecalho(empresa);
  relatorio.setText(u"MesRef", QString(DTAINICIO).replace(u'.', u'/') + QStringLiteral(" até ") +
                                   QString(DTAFIM).replace(u'.', u'/'));
}

}  // namespace murav::reports
