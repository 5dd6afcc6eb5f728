#include "exercicio.h"
#include "pcasp.h"
#include "platform/text/sql_literal.h"

// Three small questions to the databases: the counterpart of a liability account in the
// opening-balance event, whether an entity moved in a month, and the auxiliary files kept
// in the rules database. Every text pasted into a statement is a quoted literal or a number
// of our own making.
namespace murav::pcasp {
namespace {

QString literal(const QString& s) { return text::sqlString(s); }

// Fills the placeholders %1, %2, ... in one pass, so a value that holds a "%" is never
// read as a placeholder and a template need not use every value.
QString preenche(const QString& modelo, std::initializer_list<QString> valores) {
  const QList<QString> v(valores);
  QString r;
  for (qsizetype i = 0; i < modelo.size(); ++i) {
    if (modelo[i] == u'%' && i + 1 < modelo.size() && modelo[i + 1].isDigit()) {
      r += v.value(modelo[i + 1].digitValue() - 1);
      ++i;
    } else {
      r += modelo[i];
    }
  }
  return r;
}

// The statements that find one movement of a month, in the order they are tried; %1 is the
// month ("01" to "12"), %2 the entity condition on the column that names the entity.
struct MovimentoDoMes {
  const char16_t* sql;
  const char16_t* colunaEmpresa;
};

const MovimentoDoMes kMovimentos[] = {
    // cash postings after 1 January (%3 the year)
    {u"select first 1 a.reg from ordcai a inner join descon_detalhe b on b.conta = a.conta and b.contad = a.contad "
     u"inner join descon c on c.conta = a.conta where a.dtlan > '01.01.%3' %2"
     u"and (cast(a.debit as numeric(14,2)) > 0  or cast(a.credi as numeric(14,2)) > 0) "
     u"and extract(month from a.dtlan) = '%1'",
     u"c.empresa"},
    // commitments of budget fichas
    {u"select first 1 a.pkemp from despes a inner join desdis b on b.ficha = a.ficha where b.extra = 'N' "
     u"and cast(a.vadem as numeric(14,2)) > 0 and extract(month from a.datae) = '%1' %2",
     u"b.empresa"},
    // liquidations
    {u"select first 1 v.pkemp from viewliq v inner join despes a on a.pkemp = v.pkemp inner join desdis b on b.ficha = a.ficha "
     u"where b.extra = 'N' and cast(v.vadem as numeric(14,2)) > 0 and extract(month from v.datae) = '%1' %2",
     u"b.empresa"},
    // expense-ficha movements
    {u"select first 1 a.nlanc from desald a inner join desdis b on b.ficha = a.ficha where b.extra = 'N' "
     u"and cast(a.valor as numeric(14,2)) > 0 and extract(month from a.dtlan) = '%1' %2",
     u"b.empresa"},
    // revenue collections
    {u"select first 1 a.nlanc from recalp a inner join recdis b on b.ficha = a.ficha where b.extra = 'N' "
     u"and cast(a.valor as numeric(14,2)) > 0 and extract(month from a.dtlan) = '%1' %2",
     u"b.empresa"},
};

}  // namespace

QString TPCASP::ContaContrapartida(const QString& Conta) {
  const DataPacket legs = FDataAccess->ConsultaBasePCASP(
      QStringLiteral("select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' AND ANO=") +
      literal(QString::number(ano() - 1)) + QStringLiteral(" AND UF = ") + literal(F_UF_PLANO) +
      QStringLiteral(" ORDER BY GRUPO"));
  const qsizetype grupo = legs.indexOf(u"GRUPO"), conta = legs.indexOf(u"CONTA"), dc = legs.indexOf(u"D_C");
  if (grupo < 0 || conta < 0 || dc < 0) return {};
  for (const QList<Value>& leg : legs.rows) {
    if (leg[conta].asString() != Conta) continue;
    if (leg[dc].asString() != u"D") return {};
    // The pair is the credit leg of the same entry. The statement orders the entries only:
    // within one the database returns the legs in whatever order it reads them (by account
    // code through the key), so the credit leg may come before the debit leg as well as
    // after it. A debit leg without one has no counterpart (not its own account, nor
    // another entry's).
    for (const QList<Value>& outra : legs.rows)
      if (outra[grupo] == leg[grupo] && outra[dc].asString() == u"C") return outra[conta].asString();
    return {};
  }
  return {};
}

bool TPCASP::EntidadeComMovimento(int Tipo, const QString& Empresa) {
  if (Tipo < 0 || Tipo > 12) return false;
  const QString ano = QString::number(this->ano());
  const auto filtro = [&](const QString& coluna) {
    return Empresa.trimmed().isEmpty() ? QString() : QStringLiteral("and ") + coluna + QStringLiteral("  = ") + literal(Empresa) + u' ';
  };
  const auto temLinha = [&](const QString& sql) { return !FDataAccess->ConsultaBasePrincipal(sql).rows.isEmpty(); };
  if (Tipo == 0)
    return temLinha(preenche(QStringLiteral("select first 1 a.empresa from tabempresa a where coalesce(a.abertura_diario, 'S') = 'S'  "
                                            "and (cast(a.data_ext as date) >= '01.01.%1' or a.data_ext is null) "
                                            "and (cast(a.data_inicio as date) <= '01.01.%1' or a.data_inicio is null)%2"),
                             {ano, filtro(QStringLiteral("a.empresa"))}));
  const QString mes = QStringLiteral("%1").arg(Tipo, 2, 10, QChar(u'0'));
  for (const MovimentoDoMes& m : kMovimentos)
    if (temLinha(preenche(QString::fromUtf16(m.sql), {mes, filtro(QString::fromUtf16(m.colunaEmpresa)), ano}))) return true;
  return false;
}

Value TPCASP::DadosArquivoAuxiliar(const QString& NomeArquivo) {
  const DataPacket p = FDataAccess->ConsultaBasePCASP(QStringLiteral("select codigo,dados from arq_aux where nomearq = ") +
                                                      literal(NomeArquivo.toUpper()));
  const qsizetype dados = p.indexOf(u"DADOS");
  if (p.rows.isEmpty() || dados < 0) return {};
  return p.rows.first()[dados];
}

}  // namespace murav::pcasp
