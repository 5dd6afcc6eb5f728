#include "core/util/fixed_width.h"
#include "platform/db/dataset/client_dataset.h"
#include "platform/text/formats.h"
#include "submission/commitment_files.h"
#include "submission/gera_arquivo_txt.h"

namespace murav::submission {

namespace {

using namespace empenho;

const QString kRestosInscritos = QStringLiteral("RESTOS INSCRITOS");
const QString kSolucaoEmpenho = QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > \"EMPENHOS\"");
const QString kSolucaoHistorico =
    QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > \"EMPENHOS\", ALTERE E CORRIJA O HISTORICO DE DESPESA");

// ---- Commitments of earlier years carried into the year --------------------------------

// The commitments on the fichas of earlier years (balance account 3211...) still to be paid
// on the first day of the month, each with its unit, functional programme and classification
// as they were in its year. The authoriser of that unit on the month's first day is looked up
// per row (derivaResto) in the register read once; the unit is one of the grouped columns,
// and the rows come in the order of the grouped columns.
QString sqlRestosInscritos(TdmGeraArquivoTxt& D) {
  return QStringLiteral(
             "SELECT D.CODLO_ANT as UNIDADE, B.EMPRESA, "
             "SUBSTRING(COALESCE(D.CFPRO_ANT, '') FROM 1 FOR 2) AS FUNCAO, "
             "SUBSTRING(COALESCE(D.CFPRO_ANT, '') FROM 4 FOR 3) AS SUBFUNCAO, "
             "SUBSTRING(COALESCE(D.CFPRO_ANT, '') FROM 8 FOR 4) AS PROGRAMA, "
             "SUBSTRING(COALESCE(D.CFPRO_ANT, '') FROM 13 FOR 4) AS PROJATIV, E.PROJATIV AS PROJATIV_VALID, "
             "SUBSTRING(COALESCE(D.CATEC_ANT, '') FROM 1 FOR 1) AS CATEGORIA, "
             "SUBSTRING(COALESCE(D.CATEC_ANT, '') FROM 3 FOR 1) AS GRUPO, "
             "SUBSTRING(COALESCE(D.CATEC_ANT, '') FROM 5 FOR 2) AS MODALIDADE, "
             "SUBSTRING(COALESCE(D.CATEC_ANT, '') FROM 8 FOR 2) AS ELEMENTO, "
             "SUBSTRING(COALESCE(D.CATEC_ANT, '') FROM 11 FOR 2) AS DESDOBRO, "
             "D.LICIT, COALESCE(D.PROCLIC, '') AS NUMLIC, D.NEMPG, D.TPEM, D.DATAE, F.INSMF, F.CODIF, "
             "COALESCE(D.FONRO, B.FONRO) AS VINCODIGO_TCE, D.REFORCO, "
             "CASE WHEN E.TIPO = '1' THEN '1' WHEN E.TIPO = '2' THEN '2' WHEN E.TIPO IN (3,4) THEN '9' END AS TIPO_ACAO, "
             "CAST(0 AS INTEGER) AS EMP_REFORCO, "
             "(SELECT FIRST 1 H.PRODU FROM DESPES H WHERE H.NEMPG = D.NEMPG AND H.CODLO_ANT = D.CODLO_ANT) AS PRODU, "
             "SUM(D.VADEM) AS VADEM, SUM(A.PROCESSADO) AS PROCESSADO, SUM(A.NPROCESSADO) AS NPROCESSADO "
             "FROM CALCULA_APAGAR(") +
         D.sDtIni +
         QStringLiteral(
             ") A "
             " INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
             " INNER JOIN DESPES D ON D.PKEMP = A.PKEMP "
             " INNER JOIN DESFOR F ON F.CODIF = A.CODIF "
             " INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO "
             " LEFT JOIN TABPROJATIV E ON E.PROJATIV = SUBSTRING(COALESCE(D.CFPRO_ANT, '') FROM 13 FOR 4) "
             "WHERE (B.BALCO LIKE '3211%') AND (A.VADEM > 0) ") +
         filtroEmpresa(D, QStringLiteral("B")) +
         QStringLiteral(" GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22 ") + ordem(22);
}

// A unit the court cannot take: none, or one of the "99" codes, which stand for no unit. The
// creditor, authoriser, classification and action of a row of a "99" unit are not checked:
// its unit is the error to fix first.
bool unidade99(const Linha& l) { return l.texto(u"UNIDADE").startsWith(QLatin1String("99")); }

// The sub-element of a carried commitment: the one its breakdown gives when the court's table
// has it under the element, else the element's catch-all "999"; a breakdown the table has
// neither for is an error, sent as it is. Element and sub-element are whole numbers here: a
// classification whose element or breakdown is not one cannot be sent and ends the run.
void subelementoDoResto(Linha& l, const QString& classificacao) {
  const QString desdobro = l.texto(u"DESDOBRO");
  QString sub = desdobro.isEmpty() ? QStringLiteral("999") : subelemento(desdobro, classificacao);
  if (sub == u"99") sub = QStringLiteral("999");
  bool invalido = false;
  if (l.D.cdsSUB.active()) {
    const int elemento = text::strToInt(l.texto(u"ELEMENTO"));
    if (!subelementoNaTabela(l.D, elemento, text::strToInt(sub))) {
      invalido = !subelementoNaTabela(l.D, elemento, 999);
      if (!invalido) sub = QStringLiteral("999");
    }
  }
  l.define(QStringLiteral("SUBELEMENTO"), Value(sub));
  l.define(QStringLiteral("SUBELEMENTO_INFORMADO"), Value(sub));
  l.define(QStringLiteral("SUBELEMENTO_INVALIDO"), Value(invalido));
}

// Every value of the record is the row's own, also for a row of a "99" unit, whose checks
// alone are left out.
void derivaResto(Linha& l) {
  const QString cls = classificacao(l);
  l.define(QStringLiteral("CLASSIFICACAO"), Value(cls));
  l.define(QStringLiteral("AG_CPF"), l.D.ordenadores.cpf(l.valor(u"UNIDADE"), Value(l.D.DtIni)));
  const QString cpf = SoNumeros(l.texto(u"AG_CPF")).trimmed();
  l.define(QStringLiteral("CPF_ORDENADOR"), Value(cpf.isEmpty() ? QString() : NumeroSemPonto(cpf, 11)));
  l.define(QStringLiteral("DOCUMENTO_CREDOR"),
           Value(documentoCredor(l, cls, [](const QString& t) { return LimpaCampoTexto(t); })));
  const QString modalidade = modalidadeLicitacao(l.texto(u"LICIT"), true);
  l.define(QStringLiteral("MODALIDADE_LICITACAO"), Value(modalidade));
  // A waiver has no bidding number; an "inexigibilidade" keeps its own.
  l.define(QStringLiteral("NUMERO_LICITACAO"),
           Value(modalidade == u"9" || modalidade == u"6"
                     ? QString()
                     : NumeroSemPonto(numeroLicitacao(l.texto(u"NUMLIC"), u"01"), 9)));
  l.define(QStringLiteral("TIPO_EMPENHO"), Value(tipoEmpenho(l.texto(u"TPEM"), true)));
  l.define(QStringLiteral("HISTORICO"), Value(historico(l.texto(u"PRODU"), 510)));
  subelementoDoResto(l, cls);
}

// "EMPENHO: 123  - ENTIDADE: 1", the key of most errors of a carried commitment.
QString empenhoEntidade(const Linha& l, const QString& numero) {
  return QStringLiteral("EMPENHO: ") + numero + QStringLiteral("  - ENTIDADE: ") + l.texto(u"EMPRESA");
}

QString idEmpenhoEntidade(const Linha& l) { return empenhoEntidade(l, l.texto(u"NEMPG")); }

Regra regraResto(Fonte ID, Texto ERRO, const QString& SOLUCAO, Condicao falha) {
  return {24, kRestosInscritos, std::move(ID), std::move(ERRO), SOLUCAO, std::move(falha)};
}

// A check of the commitment's creditor, authoriser, classification or action: not made for a
// row of a "99" unit.
Condicao foraDaUnidade99(Condicao falha) {
  return [falha = std::move(falha)](const Linha& l) { return !unidade99(l) && falha(l); };
}

DescricaoArquivo descreveRestosInscritos() {
  DescricaoArquivo a{
      24, QStringLiteral("RestosInscritos.txt"), 686, sqlRestosInscritos,
      camposDoEmpenho(QStringLiteral("ELEMENTO"),
                      {
                          {54, 10, fonte::numeroDoEmpenho(QStringLiteral("NEMPG")), {passo::numeroSemPonto(10)}},
                          {64, 1, fonte::coluna(QStringLiteral("TIPO_EMPENHO"))},
                          {65, 8, fonte::dataDDMMAAAA(QStringLiteral("DATAE"))},
                          {73, 16, fonte::valor(QStringLiteral("VADEM"))},
                          {89, 510, fonte::coluna(QStringLiteral("HISTORICO"))},
                          {599, 14, fonte::coluna(QStringLiteral("DOCUMENTO_CREDOR"))},
                          {613, 6, fonte::fonteDorv(QStringLiteral("VINCODIGO_TCE"))},
                          {619, 16, fonte::valor(QStringLiteral("PROCESSADO"))},
                          {635, 16, fonte::valor(QStringLiteral("NPROCESSADO"))},
                          {651, 11, fonte::coluna(QStringLiteral("CPF_ORDENADOR"))},
                          {662, 9, fonte::coluna(QStringLiteral("NUMERO_LICITACAO"))},
                          {671, 2, fonte::coluna(QStringLiteral("ELEMENTO")), {passo::numeroSemPonto(2)}},
                          {673, 8, fonte::constante(QStringLiteral("00000000"))},
                      })};
  // Sent in January only; another month leaves the file empty, as if written.
  a.pulaArquivo = pulo::foraDeJaneiro(QStringLiteral("1"));
  a.preparo = [](EscritaArquivo& e) {
    e.D.ANO = TdmGeraArquivoTxt::exercicio();
    carregaSubelementos(e.D);
    e.D.ordenadores.carrega(e.D.conexao());
  };
  a.derivados = derivaResto;
  a.regras = {
      regraResto(
          [](const Linha& l) {
            return l.texto(u"UNIDADE").isEmpty()
                       ? empenhoEntidade(l, TdmGeraArquivoTxt::textoOuVazio(l.texto(u"NEMPG")))
                       : idEmpenhoEntidade(l);
          },
          QStringLiteral("EMPENHO/ENTIDADE - UNIDADE ORÇAMENTÁRIA INVÁLIDA"),
          QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > \"EMPENHOS\", ALTERE E CORRIJA A UNIDADE ORÇAMENTÁRIA"),
          [](const Linha& l) { return l.texto(u"UNIDADE").isEmpty() || unidade99(l); }),
      regraResto(fonte::coluna(QStringLiteral("CODIF")), QStringLiteral("CPF/CNPJ CREDOR INVALIDO"),
                 QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES"),
                 foraDaUnidade99([](const Linha& l) {
                   return !despesaComPessoal(l.texto(u"CLASSIFICACAO")) && l.D.ANO.toInt() >= 2011 &&
                          SoNumeros(l.texto(u"INSMF")).isEmpty();
                 })),
      regraResto(fonte::coluna(QStringLiteral("UNIDADE")), kSemOrdenador,
                 QStringLiteral("INFORME NESSE MÓDULO NO MENU \"CADASTROS AUXILIARES\"> \"CADASTRO DE ORDENADORES DE "
                                "DESPESA"),
                 foraDaUnidade99(
                     [](const Linha& l) { return LimpaCampoTexto(l.texto(u"CPF_ORDENADOR")).trimmed().isEmpty(); })),
      regraResto(idEmpenhoEntidade, QStringLiteral("EMPENHO - FUNCAO, SUB, PROG,PROJATIV IVALIDO"), kSolucaoEmpenho,
                 foraDaUnidade99([](const Linha& l) {
                   for (const char16_t* coluna : {u"FUNCAO", u"SUBFUNCAO", u"PROGRAMA", u"PROJATIV"})
                     if (l.texto(coluna).isEmpty()) return true;
                   return false;
                 })),
      regraResto(idEmpenhoEntidade,
                 Texto(QStringLiteral("EMPENHO - PROJETO ATIVIDADE"),
                       [](const Linha& l) {
                         const QString projativ = l.texto(u"PROJATIV");
                         return projativ.isEmpty()
                                    ? QStringLiteral("EMPENHO - PROJETO ATIVIDADE NAO PODE SER VAZIO")
                                    : QStringLiteral("EMPENHO - PROJETO ATIVIDADE INVALIDO(") + projativ + u')';
                       }),
                 kSolucaoEmpenho, foraDaUnidade99([](const Linha& l) { return l.texto(u"PROJATIV_VALID").isEmpty(); })),
      regraResto(idEmpenhoEntidade, kElementoInvalido, kSolucaoElemento,
                 [](const Linha& l) { return elementoDesconhecido(l, QStringLiteral("ELEMENTO")); }),
      regraResto(idEmpenhoEntidade, QStringLiteral("HISTÓRICO É DE PREENCHIMENTO OBRIGATÓRIO"), kSolucaoHistorico,
                 [](const Linha& l) { return l.texto(u"HISTORICO").trimmed().isEmpty(); }),
      regraResto(idEmpenhoEntidade, kHistoricoCurto, kSolucaoHistorico,
                 [](const Linha& l) {
                   const QString historico = l.texto(u"HISTORICO").trimmed();
                   return !historico.isEmpty() && historico.size() < 50;
                 }),
      regraResto(fonte::coluna(QStringLiteral("NEMPG")), erroSubelemento(), kSolucaoEmpenhos,
                 [](const Linha& l) { return l.valor(u"SUBELEMENTO_INVALIDO").asBoolean(); }),
  };
  return a;
}

// ---- Annulments of commitments of earlier years ------------------------------------------

// The month's annulments on the fichas of earlier years, each with the number and dates of
// the commitment it annuls.
QString sqlEstornoRestos(TdmGeraArquivoTxt& D) {
  return QStringLiteral(
             "SELECT DISTINCT A.CODLO_ANT as UNIDADE, "
             "(SELECT D.NEMPG FROM DESPES D WHERE D.PKEMP = A.PKEMPA) AS NUMEST, "
             "(SELECT D.DATAE FROM DESPES D WHERE D.PKEMP = A.PKEMPA) AS DATAE, "
             "(SELECT D.DTLIQ FROM DESPES D WHERE D.PKEMP = A.PKEMPA) AS DTLIQ, "
             "A.NEMPG, A.DATAE as DATAEST, (A.VADEM*-1) AS VALOR, A.PRODU, A.DTLIQ as DTLIQEST "
             "FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE (A.VADEM < 0) AND ") +
         periodo(D, QStringLiteral("A.DATAE")) + filtroEmpresa(D, QStringLiteral("B")) +
         QStringLiteral(" AND (B.BALCO LIKE '3211%') ") + ordem(9);
}

// A commitment that is gone leaves its number zeros and its year "0000".
DescricaoArquivo descreveEstornoRestos() {
  return {25, QStringLiteral("EstornoRestos.txt"), 188, sqlEstornoRestos,
          {
              {7, 4, fonte::anoDaData(QStringLiteral("DATAE"))},
              {11, 10, fonte::coluna(QStringLiteral("UNIDADE")), {passo::completaZerosEsquerda(10)}},
              {21, 10, fonte::numeroDoEmpenho(QStringLiteral("NUMEST")), {passo::numeroSemPonto(10)}},
              {31, 7, fonte::numeroDoEmpenho(QStringLiteral("NEMPG")), {passo::numeroSemPonto(7)}},
              {38, 8, fonte::dataDDMMAAAA(QStringLiteral("DATAEST"))},
              {46, 16, fonte::valor(QStringLiteral("VALOR"))},
              {62, 120, historicoOu(120, QStringLiteral("NAO INFORMADO")), {passo::limpaCampoTexto()}},
              {182, 1, fonte::constante(QStringLiteral("0"))},
          }};
}

}  // namespace

const DescricaoArquivo& arquivoRestosInscritos() {
  static const DescricaoArquivo a = descreveRestosInscritos();
  return a;
}

const DescricaoArquivo& arquivoEstornoRestos() {
  static const DescricaoArquivo a = descreveEstornoRestos();
  return a;
}

}  // namespace murav::submission
