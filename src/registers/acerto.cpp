/*
 * Holds the six correction sections as one table built on first use, turns a typed "MM.YYYY"
 * reference into the first day of its month, and runs the corrections against the database.
 * executaAcerto checks the reference, then the key, then runs the chosen section's existence query
 * and its update, telling the person each outcome. colocaTodasContasNaReferencia moves DESCON and
 * CONPLA inside one transaction. The generic lookup's statement and column widths are worked out
 * here, apart from any widget.
 */
#include "registers/acerto.h"

#include "core/program/person.h"
#include "platform/db/connection.h"
#include "platform/db/transaction_guard.h"
#include "platform/value/errors.h"

#include <QRegularExpression>

namespace murav::registers {
namespace {

// Messages shared by both corrections; the success and error texts go with the "ATENÇÃO" caption,
// while the empty-reference text goes under "MURAV".
const QString kAtencao = QStringLiteral("ATENÇÃO");
const QString kSemReferencia = QStringLiteral("Selecione um Referência Antes de Executar ...");
const QString kSucesso = QStringLiteral("Operação Efetuada Com Sucesso!");
const QString kErros = QStringLiteral("Ocorreram Alguns Erros, Operação Cancelada");

// A typed text key is compared as text of any length: a key longer than the column names
// no row, it is not an error.
#define CHAVE_TEXTO "CAST(:CHAVE AS VARCHAR(255))"

// The entries follow the enum's order, and secoesAcerto hands that order to the screen. Dotacao
// and Receita bind :CHAVE without the text cast, so their ficha is compared as the column's own
// type. Vinculo searches by VINCODIGONOME but copies CODIGO into the key field.
QList<DefinicaoSecao> montaSecoes() {
  const QString orcamento = QStringLiteral("   ORÇAMENTO   ");
  const QString fichaNaoEncontrada = QStringLiteral("Ficha Não Encontrada, Verifique a Existencia dessa Ficha");
  const QString digiteFicha = QStringLiteral("Digite uma Ficha Antes de Executar ...");
  return {
      {SecaoAcerto::Acao, orcamento, QStringLiteral(" Acerto de Cadastro de Ação (Orçamento)"),
       QStringLiteral("Informe a Ação:"), QStringLiteral("Digite uma Ação Antes de Executar ..."),
       QStringLiteral("Ação Não Encontrada, Verifique a Existencia dessa Conta"),
       QStringLiteral("SELECT * FROM TABPROJATIV WHERE PROJATIV = " CHAVE_TEXTO),
       QStringLiteral("UPDATE TABPROJATIV SET DT_INSERIR = :DATA WHERE PROJATIV = :CHAVE"),
       QStringLiteral("Consulta - PROJATIV"),
       QStringLiteral("SELECT DISTINCT TABPROJATIV.PROJATIV, TABPROJATIV.NOME, DT_INSERIR FROM TABPROJATIV "),
       QStringLiteral(" where UPPER(PROJATIV) LIKE "), QStringLiteral("PROJATIV")},
      {SecaoAcerto::Unidade, orcamento, QStringLiteral(" Acerto de Cadastro de Unidades Orçamentárias (Orçamento)"),
       QStringLiteral("Informe a Unidade:"), QStringLiteral("Digite uma Unidade Antes de Executar ..."),
       QStringLiteral("Unidade Não Encontrada, Verifique a Existencia dessa Unidade"),
       QStringLiteral("SELECT * FROM TABUNIDADE WHERE CODLO = " CHAVE_TEXTO),
       QStringLiteral("UPDATE TABUNIDADE SET DT_INSERIR = :DATA WHERE CODLO = :CHAVE"),
       QStringLiteral("Consulta - CODLO"),
       QStringLiteral("SELECT DISTINCT TABUNIDADE.CODLO AS CODLO, TABUNIDADE.NOME, TABUNIDADE.DT_INSERIR FROM "
                      "TABUNIDADE LEFT JOIN DESORC ON DESORC.CODLO = TABUNIDADE.CODLO"),
       QStringLiteral(" where UPPER(TABUNIDADE.CODLO) LIKE "), QStringLiteral("CODLO")},
      {SecaoAcerto::Programa, orcamento, QStringLiteral(" Acerto de Cadastro de Programas (Orçamento) "),
       QStringLiteral("Informe o Programa:"), QStringLiteral("Digite um Programa Antes de Executar ..."),
       QStringLiteral("Programa Não Encontrada, Verifique a Existencia dessa Conta"),
       QStringLiteral("SELECT A.PROGRAMA, A.NOME FROM TABPROGRAMA A WHERE A.PROGRAMA = " CHAVE_TEXTO),
       QStringLiteral("UPDATE TABPROGRAMA SET DT_INSERIR = :DATA WHERE PROGRAMA = :CHAVE"),
       QStringLiteral("Consulta - PROGRAMA"),
       QStringLiteral("SELECT DISTINCT A.PROGRAMA, A.NOME, B.OBJETIVOS, DT_INSERIR  FROM TABPROGRAMA A  LEFT JOIN "
                      "PPATABPROGRAMAS B ON B.PROGRAMA = A.PROGRAMA "),
       QStringLiteral(" where UPPER(A.PROGRAMA) LIKE "), QStringLiteral("PROGRAMA")},
      {SecaoAcerto::Dotacao, orcamento, QStringLiteral(" Acerto de Dotação (Orçamento)"),
       QStringLiteral("Informe a Ficha:"), digiteFicha, fichaNaoEncontrada,
       QStringLiteral("SELECT DISTINCT DESDIS.FICHA, DESDIS.CATEC, DESDIS.DT_INSERIR FROM DESDIS  WHERE DESDIS.FICHA = "
                      ":CHAVE"),
       QStringLiteral("UPDATE DESDIS SET DT_INSERIR = :DATA WHERE FICHA = :CHAVE"), QStringLiteral("Consulta - CATEC"),
       QStringLiteral("SELECT DISTINCT DESDIS.FICHA, DESDIS.CATEC, DESDIS.DT_INSERIR FROM DESDIS where  (DESDIS.EXTRA = "
                      "'N') "),
       QStringLiteral(" AND UPPER(DESDIS.CATEC) LIKE "), QStringLiteral("FICHA")},
      {SecaoAcerto::Vinculo, QStringLiteral("   VINCULOS   "),
       QStringLiteral(" Acerto de Vinculos de Aplicação (Fonte de Recurso)"), QStringLiteral("Informe o Vinculo:"),
       QStringLiteral("Digite um Vinculo Antes de Executar ..."),
       QStringLiteral("Vinculo Não Encontrada, Verifique a Existencia dessa Ficha"),
       QStringLiteral("SELECT V.VINCODIGO AS CODIGO, V.VINCODIGONOME AS DESCRICAO, V.DT_INSERIR FROM VINCODIGO V WHERE "
                      "V.VINCODIGO = " CHAVE_TEXTO),
       QStringLiteral("UPDATE VINCODIGO SET DT_INSERIR = :DATA WHERE VINCODIGO = :CHAVE"),
       QStringLiteral("Consulta - VINCULO"),
       QStringLiteral("SELECT V.VINCODIGO AS CODIGO, V.VINCODIGONOME AS DESCRICAO, V.DT_INSERIR FROM VINCODIGO V "),
       QStringLiteral(" where UPPER(V.VINCODIGONOME) LIKE "), QStringLiteral("CODIGO")},
      {SecaoAcerto::Receita, QStringLiteral("   RECEITAS   "), QStringLiteral(" Acerto Relacionamento da Receita "),
       QStringLiteral("Informe a Ficha:"), digiteFicha, fichaNaoEncontrada,
       QStringLiteral("SELECT DISTINCT RECDIS.FICHA, RECDIS.CODRE, RECDIS.DT_INSERIR FROM RECDIS  WHERE RECDIS.FICHA = "
                      ":CHAVE"),
       QStringLiteral("UPDATE RECDIS SET DT_INSERIR = :DATA WHERE FICHA = :CHAVE"), QStringLiteral("Consulta - CATEC"),
       QStringLiteral("SELECT DISTINCT RECDIS.FICHA, RECDIS.CODRE, RECDIS.DT_INSERIR FROM RECDIS "),
       QStringLiteral(" where UPPER(RECDIS.CODRE) LIKE "), QStringLiteral("FICHA")},
  };
}

}  // namespace

// Built once, on the first call; every later call returns the same list.
const QList<DefinicaoSecao>& secoesAcerto() {
  static const QList<DefinicaoSecao> secoes = montaSecoes();
  return secoes;
}

// A linear search over the six entries; a value the table lacks gets the first entry, Acao, rather
// than an error.
const DefinicaoSecao& secaoAcerto(SecaoAcerto secao) {
  for (const DefinicaoSecao& d : secoesAcerto())
    if (d.secao == secao) return d;
  return secoesAcerto().front();
}

// The month is padded to two digits and the year is taken as given, without a check: "2024" gives
// "01.2024" through "12.2024".
QStringList referenciasDoAno(const QString& ano) {
  QStringList r;
  for (int mes = 1; mes <= 12; ++mes) r << QStringLiteral("%1.%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano);
  return r;
}

QDate dataDaReferencia(const QString& referencia) {
  // Accepts one or two month digits, so "1.2024" passes as well as "01.2024"; any surrounding
  // space fails the anchors.
  static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})\\.(\\d{4})$"));
  const QRegularExpressionMatch m = forma.match(referencia);
  if (!m.hasMatch()) return {};
  // A month that matches the pattern but is out of range, such as "13.2024" or "00.2024", builds
  // an invalid date, which callers reject through isValid.
  return QDate(m.captured(2).toInt(), m.captured(1).toInt(), 1);
}

namespace {
// The month of a typed reference; one that names no month is refused before anything is
// written.
QDate mesDaReferencia(const QString& referencia) {
  const QDate data = dataDaReferencia(referencia);
  // Called while the update's parameters are built, so a bad month throws before anything is
  // executed.
  if (!data.isValid()) throw ConvertError(QStringLiteral("'%1' não é um mês válido").arg(referencia));
  return data;
}
}  // namespace

// The checks run in a fixed order, reference first, so a screen with both fields blank is told
// about the reference and focuses it.
ResultadoAcerto executaAcerto(db::Connection& conexao, SecaoAcerto secao, const QString& chave,
                              const QString& referencia) {
  const DefinicaoSecao& d = secaoAcerto(secao);
  if (referencia.trimmed().isEmpty()) {
    person().show(QStringLiteral("MURAV"), kSemReferencia, MessageIcon::None);
    return ResultadoAcerto::SemReferencia;
  }
  // The blank test trims, but the key is bound below as typed, spaces included.
  if (chave.trimmed().isEmpty()) {
    person().show(QStringLiteral("MURAV"), d.semChave, MessageIcon::None);
    return ResultadoAcerto::SemChave;
  }
  try {
    // The key is bound as typed; a ficha that is no number fails its conversion here, as
    // the database would refuse it.
    const db::Params chaveParam{{QStringLiteral("CHAVE"), chave}};
    // No row for the key ends the call here and nothing is updated.
    if (conexao.select(d.existe, chaveParam).rows.isEmpty()) {
      person().show(kAtencao, d.naoEncontrado, MessageIcon::Information);
      return ResultadoAcerto::NaoEncontrado;
    }
    // The reference is only tested for blankness above, so a text like "abc" reaches this point
    // and throws while the date is made, before execute is called.
    conexao.execute(d.atualiza,
                    {{QStringLiteral("DATA"), mesDaReferencia(referencia)}, {QStringLiteral("CHAVE"), chave}});
  } catch (const Error&) {
    // Any Error from the query or the update gives the same message and Erro, whichever step
    // failed.
    person().show(kAtencao, kErros, MessageIcon::None);
    return ResultadoAcerto::Erro;
  }
  person().show(kAtencao, kSucesso, MessageIcon::None);
  return ResultadoAcerto::Feito;
}

// Needs no key; the reference is the only input checked.
ResultadoAcerto colocaTodasContasNaReferencia(db::Connection& conexao, const QString& referencia) {
  if (referencia.trimmed().isEmpty()) {
    person().show(QStringLiteral("MURAV"), kSemReferencia, MessageIcon::None);
    return ResultadoAcerto::SemReferencia;
  }
  try {
    // The date is made before the transaction opens, so a bad reference never starts one.
    const db::Params p{{QStringLiteral("DATA"), mesDaReferencia(referencia)}};
    // The accounts and the chart move together or not at all.
    db::TransactionGuard transacao(conexao);
    conexao.execute(QStringLiteral("UPDATE DESCON SET DT_INSERIR = :DATA "), p);
    conexao.execute(QStringLiteral("UPDATE CONPLA SET DT_INSERIR = :DATA "), p);
    // Commit is the last step, so an exception from either update leaves it unreached.
    transacao.commit();
  } catch (const Error&) {
    person().show(kAtencao, kErros, MessageIcon::None);
    return ResultadoAcerto::Erro;
  }
  person().show(kAtencao, kSucesso, MessageIcon::None);
  return ResultadoAcerto::Feito;
}

ConsultaSql consultaComPesquisa(const QString& filtro, const QString& campo, const QString& texto) {
  // Only an empty text skips the search; a text of spaces is still searched as "% %" after
  // trimming nothing.
  if (texto.isEmpty()) return {filtro, {}};
  // Example: texto "ab" appends "CAST(:PESQUISA AS VARCHAR(1000))" to the filter and campo, with
  // :PESQUISA bound to "%AB%".
  return {filtro + campo + QStringLiteral("CAST(:PESQUISA AS VARCHAR(1000))"),
          {{QStringLiteral("PESQUISA"), QStringLiteral("%") + texto.toUpper() + QStringLiteral("%")}}};
}

QList<int> DimensionarGrid(const QList<ColunaDimensionada>& colunas, const GradeDimensionada& grade) {
  QList<int> larguras;
  int total = 0;
  int tamanhos = 0;
  for (const ColunaDimensionada& c : colunas) {
    larguras << c.larguraTitulo;
    total += c.larguraTitulo;
    tamanhos += c.tamanhoCampo;
  }
  // One pixel for each column line, and 11 for the indicator column, are taken from the room to
  // share.
  if (grade.linhasColunas) total += int(colunas.size());
  if (grade.indicador) total += 11;
  // A negative sobra, meaning titles wider than the client area, shrinks the columns by the same
  // shares.
  const int sobra = grade.larguraCliente - total;
  if (tamanhos != 0) {
    // Example: titles 50 and 60 with field sizes 10 and 30, client width 200 and lines drawn give
    // total 112 and sobra 88. The first column gets 50+88*10/40=72 and the second 60+88*30/40=126.
    // Integer division can leave a few pixels unshared.
    for (int i = 0; i < colunas.size(); ++i) larguras[i] += sobra * colunas[i].tamanhoCampo / tamanhos;
  } else if (!colunas.isEmpty()) {
    // Here the title widths are thrown away and every column gets the same share; an empty column
    // list returns an empty list without dividing.
    for (int& l : larguras) l = (grade.larguraGrade - grade.larguraAAAAAA) / int(colunas.size());
  }
  return larguras;
}

}  // namespace murav::registers
