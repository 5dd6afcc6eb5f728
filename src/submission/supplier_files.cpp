#include "submission/supplier_files.h"

#include "core/util/fixed_width.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/text/database_text.h"
#include "platform/value/errors.h"
#include "submission/authorisers.h"
#include "submission/gera_arquivo_txt.h"

#include <QSet>

namespace murav::submission {

namespace {

constexpr int kSeq = 32;
const QString kFornecedores = QStringLiteral("FORNECEDORES");
const QString kSolucao = QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES");
// The payroll's city and state are the entity's own, kept in the entity information.
const QString kSolucaoFolha =
    QStringLiteral("*INFORME NO MODULO CONTAS MENU PARAMETROS 5-SISTEMA >> 2-INFORMAÇÕES DA ENTIDADE");
const QString kCpfCnpjInvalido = QStringLiteral("CPF/CNPJ DO FORNECEDOR INVALIDO");
// What the error log names the payroll by.
const QString kFolha = QStringLiteral("FOLHA (INTERNO)");

// ---- The snapshot ---------------------------------------------------------------------

// The month a run files its suppliers under: "MM.YYYY" of the period's last day.
QString referencia(const TdmGeraArquivoTxt& D) { return D.DtFim.toString(QStringLiteral("MM.yyyy")); }

// January's reference of the fiscal year.
QString referenciaDeJaneiro(const TdmGeraArquivoTxt& D) { return QStringLiteral("01.") + D.Mexer; }

// The supplier code of the entity's own payroll.
bool folha(const Linha& l) { return l.texto(u"CODIF") == u"0"; }

// The entities the court knows as suppliers: the town halls and councils, and every other
// entity whose tax id none of those has.
QString sqlEntidades(TdmGeraArquivoTxt&) {
  return QStringLiteral(
      "SELECT E.CGC, E.NOME FROM TABEMPRESA E WHERE E.TIPO IN (1,2) UNION SELECT E.CGC, E.NOME FROM TABEMPRESA E "
      "WHERE (NOT E.CGC IN(SELECT J.CGC FROM TABEMPRESA J WHERE J.TIPO IN (1,2)))");
}

// Whether some supplier carries the entity's tax id among the court journal's supplier ids.
void entidadeComoFornecedor(Linha& l) {
  db::Query& q = l.consulta(QStringLiteral("SELECT COUNT(*) EXISTE FROM DESFOR WHERE DESFOR.AUDESP_NUMERO = :NUMERO"));
  q.setParam(u"NUMERO", Value(SoNumeros(l.texto(u"CGC"))));
  q.open();
  l.define(QStringLiteral("EXISTE"), q.field(u"EXISTE"));
  q.close();
}

// One tax id on several suppliers the court would tell apart (the blank tax id of the
// register is no one's).
QString sqlDuplicados(TdmGeraArquivoTxt&) {
  return QStringLiteral(
      "SELECT     A.INSMF, COUNT(*) FROM DESFOR A WHERE NOT A.INSMF IS NULL AND A.AUDESP_TIPO <> 3 GROUP BY A.INSMF "
      "HAVING COUNT(*) > 1 ORDER BY 2");
}

// A commitment of the payroll: personnel and their charges (group 1) or the benefits paid
// through the payroll (group 3), by this year's classification or by the one the commitment
// had in its own year.
const QString kFolhaDoEmpenho = QStringLiteral(
    "(((DESPES.CATEGORIA = '3') AND (DESPES.GRUPO = '1') AND "
    "(DESPES.ELEMENTO IN ('01', '03', '04', '05', '10', '11', '16', '92'))) OR "
    "((DESPES.CATEGORIA = '3') AND (DESPES.GRUPO = '3') AND (DESPES.ELEMENTO IN ('18', '46', '48'))) OR "
    "((SUBSTRING(DESPES.CATEC_ANT FROM 1 FOR 1) = '3') AND (SUBSTRING(DESPES.CATEC_ANT FROM 3 FOR 1) = '1') AND "
    "(SUBSTRING(DESPES.CATEC_ANT FROM 8 FOR 2) IN ('01', '03', '04', '05', '10', '11', '16', '92'))) OR "
    "((SUBSTRING(DESPES.CATEC_ANT FROM 1 FOR 1) = '3') AND (SUBSTRING(DESPES.CATEC_ANT FROM 3 FOR 1) = '3') AND "
    "(SUBSTRING(DESPES.CATEC_ANT FROM 8 FOR 2) IN ('18', '46', '48'))))");

// The suppliers of the period: those of the commitments up to the month's end (but for the
// payroll's commitments, unless the supplier is of kind '01' or '02') and those the court
// journal names in the month. A supplier without a city or state of its own has the
// entity's.
//
// The commitments are grouped by supplier first, each group saying whether all of its
// commitments are the payroll's, and each supplier's row is then read once by its key: the
// same suppliers as joining every commitment to its supplier and leaving a row out when the
// commitment itself is the payroll's, without sorting a supplier's row once per commitment.
// The journal's suppliers are likewise the month's distinct identifiers, each joined once.
QString sqlFornecedoresDoPeriodo(TdmGeraArquivoTxt& D) {
  const QString colunas = QStringLiteral(
      "SELECT DISTINCT A.INSMF, A.NOME, A.CODIF, A.ENDER, A.NUMERO, A.BAIRRO, A.CEP, A.TELEF, "
      "COALESCE(A.CEPCI, (SELECT FIRST 1 CADCLI.CID FROM CADCLI)) AS CEPCI, "
      "COALESCE(A.UF, (SELECT FIRST 1 CADCLI.EST FROM CADCLI)) AS UF FROM DESFOR A ");
  // IS NOT TRUE: a commitment whose classification leaves the test unknown is not the
  // payroll's.
  return colunas +
         QStringLiteral(
             "INNER JOIN (SELECT DESPES.CODIF, MIN(IIF(") +
         kFolhaDoEmpenho +
         QStringLiteral(
             " IS NOT TRUE, 0, 1)) AS SO_FOLHA "
             "FROM DESPES INNER JOIN DESDIS D ON D.FICHA = DESPES.FICHA "
             "WHERE (DESPES.DATAE <= ") +
         D.sDtFim +
         QStringLiteral(") AND ((D.EXTRA = 'N') OR (D.BALCO LIKE '3211%')) AND (DESPES.VADEM <> 0) ") +
         filtroEmpresaColuna(D, QStringLiteral("D.EMPRESA")) +
         QStringLiteral(
             " GROUP BY DESPES.CODIF) E ON E.CODIF = A.CODIF "
             "WHERE (E.SO_FOLHA = 0 OR A.CODTIP IN ('01','02')) UNION ") +
         colunas + QStringLiteral("INNER JOIN (SELECT DISTINCT E.FORN_IDENT FROM CONDIA_TCE E WHERE ") +
         periodo(D, QStringLiteral("E.DATAE")) + QStringLiteral(" ") + filtroEmpresaColuna(D, QStringLiteral("E.UG")) +
         QStringLiteral(") E ON E.FORN_IDENT = A.AUDESP_NUMERO WHERE ((NOT A.INSMF IS NULL) and (A.INSMF <> ''))");
}

// Null for an empty text, as the snapshot has always kept one; cut to the column's width,
// as it has always kept a longer one (the file sends no more of a name than that either).
Value paraOSnapshot(const QString& texto, int largura) { return texto.isEmpty() ? Value() : Value(texto.left(largura)); }

// A supplier as the snapshot keeps it: its key, its kind and its texts.
struct Fornecedor {
  QString chave, tipo;
  Value nome, uf, cidade;
};

// The supplier's kind ("1" a CPF, "2" anything else, "3" no tax id) and the key the snapshot
// keeps it under (its tax id's digits, or its code when it has none), defined on the row.
Fornecedor fornecedorDaLinha(Linha& l) {
  const QString insmf = l.texto(u"INSMF");
  QString tipo = insmf.size() == 14 ? QStringLiteral("1") : QStringLiteral("2");
  QString chave;
  if (LimpaCampoTexto(insmf).isEmpty()) {
    chave = NumeroSemPonto(LimpaCampoTexto(l.texto(u"CODIF")), 14);
    tipo = QStringLiteral("3");
  } else {
    chave = NumeroSemPonto(insmf, tipo == u"1" ? 11 : 14);
  }
  l.define(QStringLiteral("TIPO"), Value(tipo));
  l.define(QStringLiteral("CPFCNPJ"), Value(chave));
  l.define(QStringLiteral("RECUSA"), Value(QString()));
  return {chave, tipo, paraOSnapshot(LimpaCampoTexto(l.texto(u"NOME")), 80),
          paraOSnapshot(LimpaCampoTexto(l.texto(u"UF")), 2), paraOSnapshot(LimpaCampoTexto(l.texto(u"CEPCI")), 80)};
}

const QString kInsere = QStringLiteral(
    "INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF, NOME, TIPO, UF, CIDADE) "
    "VALUES (:CPFCNPJ, :REF, :NOME, :TIPO, :UF, :CIDADE)");

// The keys the snapshot holds, read once and kept up to date as this refresh files rows:
// the same answer as asking the snapshot for each supplier, without a statement per row.
class ChavesDoSnapshot {
 public:
  explicit ChavesDoSnapshot(db::Connection& conexao) {
    for (const QList<Value>& l : conexao.select(QStringLiteral("SELECT CPFCNPJ FROM SAGRES_FORNECEDOR")).rows)
      chaves_.insert(text::withoutTrailingBlanks(l.at(0).asString()));
  }
  bool contem(const QString& chave) const { return chaves_.contains(text::withoutTrailingBlanks(chave)); }
  void acrescenta(const QString& chave) { chaves_.insert(text::withoutTrailingBlanks(chave)); }

 private:
  QSet<QString> chaves_;
};

// Puts the supplier into the snapshot under `ref` unless some month of the year holds its key
// already (a row put in earlier in this refresh too), or `jaEnviado` says it is held. Returns
// the database's message when it refuses the row, else an empty text.
QString arquiva(ChavesDoSnapshot& chaves, db::Query& insere, const Fornecedor& f, const QString& ref,
                const QSet<QString>& jaEnviado = {}) {
  if (jaEnviado.contains(f.chave) || chaves.contem(f.chave)) return {};
  insere.setParam(u"CPFCNPJ", Value(f.chave));
  insere.setParam(u"REF", Value(ref));
  insere.setParam(u"NOME", f.nome);
  insere.setParam(u"TIPO", Value(f.tipo));
  insere.setParam(u"UF", f.uf);
  insere.setParam(u"CIDADE", f.cidade);
  try {
    insere.execute();
  } catch (const DatabaseError& e) {
    if (db::isCancellation(e)) throw;
    return e.message().simplified();
  }
  chaves.acrescenta(f.chave);
  return {};
}

// Files the row's supplier under `ref` (see arquiva). A row the database refuses is left out
// and its message kept (RECUSA), so that the error log tells which supplier the court will
// miss; the other suppliers go on.
QString gravaNoSnapshot(Linha& l, ChavesDoSnapshot& chaves, const Fornecedor& f, const QString& ref,
                        const QSet<QString>& jaEnviado = {}) {
  const QString recusa = arquiva(chaves, l.consulta(kInsere), f, ref, jaEnviado);
  if (!recusa.isEmpty()) l.define(QStringLiteral("RECUSA"), Value(recusa));
  return recusa;
}

Regra regra(const Fonte& ID, const Texto& ERRO, const Texto& SOLUCAO, Condicao falha) {
  return {kSeq, kFornecedores, ID, ERRO, SOLUCAO, std::move(falha)};
}

// A supplier's error, known by its code.
Regra regraDoFornecedor(const QString& ERRO, Condicao falha) {
  return regra(fonte::coluna(QStringLiteral("CODIF")), ERRO, kSolucao, std::move(falha));
}

// A city or a state missing: the payroll's comes from the entity information.
std::vector<Regra> regrasDoLugar(const QString& coluna, const QString& ERRO) {
  const Condicao vazio = condicao::vazio(coluna);
  return {
      regraDoFornecedor(ERRO, [vazio](const Linha& l) { return vazio(l) && !folha(l); }),
      regra(fonte::constante(kFolha), ERRO, kSolucaoFolha, [vazio](const Linha& l) { return vazio(l) && folha(l); }),
  };
}

// The checks of the suppliers of the period, in order: the log keeps the first error of a
// supplier, since they all go under its code; then whether the snapshot refused it.
std::vector<Regra> regrasDosFornecedores() {
  const Condicao semInscricao = condicao::vazio(QStringLiteral("INSMF"));
  const Condicao semNome = condicao::vazio(QStringLiteral("NOME"));
  const auto inscricaoDe = [](int tamanho) {
    return [tamanho](const Linha& l) { return l.texto(u"INSMF").size() == tamanho; };
  };
  std::vector<Regra> regras = {
      regraDoFornecedor(kCpfCnpjInvalido, semInscricao),
      regraDoFornecedor(QStringLiteral("NOME DO FORNECEDOR INVALIDO"),
                        [=](const Linha& l) { return !semInscricao(l) && semNome(l); }),
      regraDoFornecedor(kCpfCnpjInvalido,
                        [=](const Linha& l) {
                          return !semInscricao(l) && !semNome(l) && l.texto(u"INSMF").size() < 14;
                        }),
  };
  for (Regra& r : regrasDoLugar(QStringLiteral("CEPCI"), QStringLiteral("CIDADE DO FORNECEDOR INVALIDO")))
    regras.push_back(std::move(r));
  for (Regra& r : regrasDoLugar(QStringLiteral("UF"), QStringLiteral("UF DO FORNECEDOR INVALIDO")))
    regras.push_back(std::move(r));
  // The check digits by the kind the tax id's length gives (a CPF is typed in 14 characters,
  // a CNPJ in 18); the payroll's tax id is the entity's and is not checked.
  const Condicao cpfInvalido = condicao::cpfInvalido(QStringLiteral("INSMF"));
  const Condicao cnpjInvalido = condicao::cnpjInvalido(QStringLiteral("INSMF"));
  const Condicao cpf = inscricaoDe(14);
  const Condicao cnpj = inscricaoDe(18);
  regras.push_back(regraDoFornecedor(kCpfCnpjInvalido, [=](const Linha& l) { return !folha(l) && cpf(l) && cpfInvalido(l); }));
  regras.push_back(
      regraDoFornecedor(kCpfCnpjInvalido, [=](const Linha& l) { return !folha(l) && cnpj(l) && cnpjInvalido(l); }));
  regras.push_back(regra(fonte::coluna(QStringLiteral("CPFCNPJ")),
                         Texto(QStringLiteral("RECUSA"), fonte::coluna(QStringLiteral("RECUSA"))),
                         QStringLiteral("O FORNECEDOR NÃO FOI GRAVADO NA RELAÇÃO DOS FORNECEDORES ENVIADOS. GERE OS "
                                        "ARQUIVOS NOVAMENTE; SE O ERRO SE REPETIR, INFORME O SUPORTE"),
                         [](const Linha& l) { return !l.texto(u"RECUSA").isEmpty(); }));
  return regras;
}

// Files the suppliers of the run's period that no month of the year holds yet under `ref`,
// after taking out what an earlier run filed under it; checks the supplier register on the
// way. The entity and duplicate checks come first, as the register's, then each supplier's.
//
// With `antes` (January's reference, in a year whose snapshot has none yet) the period's
// suppliers are first filed under it, as a refresh of January's own before the month's would
// file them, and the period's statement is read once for both: each supplier goes under
// January, and under the month only where January's filing left it out for a row that the
// month's refresh takes out (held as still there for January's filing). A supplier the
// database refused for January is tried for the month after the last row, when every other
// supplier has had its January filing; its refusal is already in the log under its key.
void atualizaSnapshot(EscritaArquivo& arquivo, const QString& ref, const QString& antes = {}) {
  TdmGeraArquivoTxt& D = arquivo.D;
  const auto apaga = [&D](const QString& r) {
    D.conexao().execute(QStringLiteral("DELETE FROM SAGRES_FORNECEDOR WHERE REF = :REF"), {{QStringLiteral("REF"), Value(r)}});
  };
  QSet<QString> doMes;  // what an earlier run filed under the month
  if (!antes.isEmpty()) {
    apaga(antes);
    const DataPacket linhas = D.conexao().select(
        QStringLiteral("SELECT CPFCNPJ FROM SAGRES_FORNECEDOR WHERE REF = :REF"), {{QStringLiteral("REF"), Value(ref)}});
    for (const QList<Value>& l : linhas.rows) doMes.insert(l.at(0).asString());
  }
  apaga(ref);

  static const std::vector<Regra> regrasDasEntidades = {
      regra(fonte::coluna(QStringLiteral("CGC")),
            Texto(QStringLiteral("FORNECEDOR NÃO CADASTRADO ["),
                  [](const Linha& l) { return QStringLiteral("FORNECEDOR NÃO CADASTRADO [") + l.texto(u"NOME") + u']'; }),
            QStringLiteral("FAÇA O CADASTRO NO MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES"),
            [](const Linha& l) { return l.valor(u"EXISTE").asInteger() == 0; }),
  };
  arquivo.percorre({sqlEntidades, regrasDasEntidades, entidadeComoFornecedor});

  static const std::vector<Regra> regrasDosDuplicados = {
      regra(fonte::coluna(QStringLiteral("INSMF")), QStringLiteral("FORNECEDOR EM DUPLICIDADE"),
            QStringLiteral("INFORME NESSE MESMO MÓDULO EM UTILITÁRIOS > ACERTA CADASTRO DUPLICADOS"),
            [](const Linha& l) { return l.texto(u"INSMF") != u"00.000.000/0000-00"; }),
  };
  arquivo.percorre({sqlDuplicados, regrasDosDuplicados});

  QList<Fornecedor> recusadosEmJaneiro;
  ChavesDoSnapshot chaves(D.conexao());
  const auto grava = [&](Linha& l) {
    const Fornecedor f = fornecedorDaLinha(l);
    if (!antes.isEmpty() && !gravaNoSnapshot(l, chaves, f, antes, doMes).isEmpty()) {
      recusadosEmJaneiro.append(f);
      return;
    }
    gravaNoSnapshot(l, chaves, f, ref);
  };
  static const std::vector<Regra> regras = regrasDosFornecedores();
  if (arquivo.percorre({sqlFornecedoresDoPeriodo, regras, grava})) D.ARQUIVOEXPORTAR = true;
  if (recusadosEmJaneiro.isEmpty()) return;
  db::Query insere(D.conexao());
  insere.setSql(kInsere);
  for (const Fornecedor& f : recusadosEmJaneiro) arquiva(chaves, insere, f, ref);
}

// January starts the year's snapshot afresh. A year whose snapshot has no January yet (its
// first run, in January or later) files what the period finds under January too, before the
// run's own month. In January that is the same reference, filed once.
void preparaFornecedores(EscritaArquivo& arquivo) {
  TdmGeraArquivoTxt& D = arquivo.D;
  if (emJaneiro(D)) D.conexao().execute(QStringLiteral("DELETE FROM SAGRES_FORNECEDOR"));
  const QString janeiro = referenciaDeJaneiro(D);
  const DataPacket tot = D.conexao().select(
      QStringLiteral("SELECT count(*) AS TOT FROM SAGRES_FORNECEDOR WHERE REF = :REF"), {{QStringLiteral("REF"), Value(janeiro)}});
  arquivo.rotulo(QStringLiteral("10. GRAVANDO ... FORNECEDORES"));
  const bool semJaneiro = tot.rows.value(0).value(0).asInteger() == 0;
  const QString ref = referencia(D);
  atualizaSnapshot(arquivo, ref, semJaneiro && ref != janeiro ? janeiro : QString());
}

// The snapshot's rows of the run's month; the reference is made by the program from the
// period's date.
QString sqlFornecedores(TdmGeraArquivoTxt& D) {
  return QStringLiteral("SELECT * FROM SAGRES_FORNECEDOR WHERE REF = '") + referencia(D) +
         QStringLiteral("' ORDER BY CPFCNPJ");
}

DescricaoArquivo descreveFornecedores() {
  DescricaoArquivo a{32, QStringLiteral("Fornecedores.txt"), 169, sqlFornecedores,
                     {
                         // An individual's eleven digits go with three zeros in front.
                         {7, 14, fonte::coluna(QStringLiteral("CPFCNPJ")), {passo::limpaCampoTexto(), passo::numeroSemPonto(14)}},
                         {21, 80, fonte::coluna(QStringLiteral("NOME")), {passo::limpaCampoTexto()}},
                         {101, 1, fonte::coluna(QStringLiteral("TIPO"))},
                         {102, 2, fonte::coluna(QStringLiteral("UF")), {passo::limpaCampoTexto()}},
                         {104, 60, fonte::coluna(QStringLiteral("CIDADE")), {passo::limpaCampoTexto()}},
                     }};
  a.status = &TdmGeraArquivoTxt::STATUS_TXT_FORNECEDOR;
  a.preparo = preparaFornecedores;
  // The snapshot changes only with work that ends: a file that fails, or a run that fails or
  // is cancelled before its last file, leaves it as it found it, never half refreshed.
  a.gravaEmUmaTransacao = true;
  return a;
}

}  // namespace

const DescricaoArquivo& arquivoFornecedores() {
  static const DescricaoArquivo a = descreveFornecedores();
  return a;
}

}  // namespace murav::submission
