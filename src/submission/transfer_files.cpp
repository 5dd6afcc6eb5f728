#include "submission/transfer_files.h"

#include "core/util/fixed_width.h"
#include "submission/gera_arquivo_txt.h"

namespace murav::submission {

namespace {

// Which side of a transfer the run's court unit is on.
struct Sentido {
  QString colunas;  // the two court units, in the order of the record
  QString tipo;     // the other side: a council there makes the kind "1"
  QString conta;    // the run's side's account, whose detail gives the resource source
  QString unidade;  // the run's side
};

// The month's transfers between the run's court unit and entities of other court units:
// money passed between two entities of one unit is the unit's own business and is sent in
// neither file. Within a pair of units, a kind and a source the month's transfers are
// summed; a negative transfer (a reversal) is a kind of its own, "4", unless a council is
// on the other side.
QString sqlTransferencias(const TdmGeraArquivoTxt& D, const Sentido& s) {
  return QStringLiteral("SELECT ") + s.colunas + QStringLiteral(", CASE WHEN ") + s.tipo +
         QStringLiteral(
             ".TIPO = 2 THEN '1' WHEN T.VALOR < 0 THEN '4' ELSE '5' END AS TIPO, C.FONRO AS VINCODIGO_TCE, "
             "SUM(T.VALOR) AS VALOR FROM TRANSFENTIDADE T "
             "INNER JOIN TABEMPRESA O ON O.EMPRESA  = T.ENTIDADEORIGEM "
             "INNER JOIN TABEMPRESA D ON D.EMPRESA  = T.ENTIDADEDESTINO "
             "INNER JOIN DESCON_DETALHE C ON C.CONTA = T.CONTA") +
         s.conta + QStringLiteral(" AND C.CONTAD = T.CONTAD") + s.conta + QStringLiteral(" WHERE (") + s.unidade +
         QStringLiteral(".CODAUDESP = ") + D.unidadeGestora() + QStringLiteral(") AND ") +
         periodo(D, QStringLiteral("T.DTLAN")) +
         QStringLiteral(" AND (D.CODAUDESP <> O.CODAUDESP) GROUP BY 1, 2, 3, 4") + ordem(5);
}

// The record lists the two court units in the order the query selects them: the run's
// unit first in both files.
DescricaoArquivo descreveTransferencias(int numero, const QString& nome, const QString& primeira,
                                        const QString& segunda, const Sentido& sentido) {
  return {numero, nome, 47, [sentido](TdmGeraArquivoTxt& D) { return sqlTransferencias(D, sentido); },
          {
              {7, 6, fonte::coluna(primeira), {passo::numeroSemPonto(6)}},
              {13, 6, fonte::coluna(segunda), {passo::numeroSemPonto(6)}},
              {19, 1, fonte::coluna(QStringLiteral("TIPO"))},
              {20, 16, fonte::valor(QStringLiteral("VALOR"))},
              {36, 6, fonte::fonteDorv(QStringLiteral("VINCODIGO_TCE")), {passo::numeroSemPonto(6)}},
          }};
}

const QString kBeneficiaria = QStringLiteral("ENT_BENEF");
const QString kTransferidora = QStringLiteral("ENT_TRANSF");

// What the run's unit received: the receiving account's source.
DescricaoArquivo descreveTransferenciaRecebida() {
  return descreveTransferencias(40, QStringLiteral("TransferenciaRecebida.txt"), kBeneficiaria, kTransferidora,
                                {QStringLiteral("D.CODAUDESP AS ENT_BENEF, O.CODAUDESP AS ENT_TRANSF"),
                                 QStringLiteral("O"), QStringLiteral("DESTINO"), QStringLiteral("D")});
}

// What the run's unit passed on: the transferring account's source.
DescricaoArquivo descreveTransferenciaConcedida() {
  return descreveTransferencias(41, QStringLiteral("TransferenciaConcedida.txt"), kTransferidora, kBeneficiaria,
                                {QStringLiteral("O.CODAUDESP AS ENT_TRANSF, D.CODAUDESP AS ENT_BENEF"),
                                 QStringLiteral("D"), QStringLiteral("ORIGEM"), QStringLiteral("O")});
}

// Every resource source of eight characters, whatever the entity and the month, with the
// accounting product's own six-character code beside it. Its code is written as stored.
DescricaoArquivo descreveRelacionamentoFonteRecurso() {
  DescricaoArquivo a{42, QStringLiteral("RelacionamentoFonteRecurso.txt"), 106,
                     [](TdmGeraArquivoTxt&) {
                       return QStringLiteral(
                           "SELECT FONRO AS CODIGO, DESCRICAO AS NOME FROM FONRO WHERE CHAR_LENGTH(fonro) = 8 ORDER BY 1");
                     },
                     {
                         {7, 6, fonte::fonteDorv(QStringLiteral("CODIGO")), {passo::numeroSemPonto(6)}},
                         {13, 80, fonte::coluna(QStringLiteral("NOME")), {passo::limpaCampoTexto()}},
                         {93, 8, fonte::coluna(QStringLiteral("CODIGO"))},
                     }};
  // Only the shortest names are refused; a longer one is cut to the field.
  a.regras = {
      {42, QStringLiteral("RELACIONAMENTO DAS FONTES DE RECURSO"),
       [](const Linha& l) {
         return QStringLiteral("DESCRIÇÃO: ") + TdmGeraArquivoTxt::textoOuVazio(LimpaCampoTexto(l.texto(u"NOME")));
       },
       QStringLiteral("NOME DADO A FONTE DE RECURSO É MUITO CURTO, DEVE TER DE 5 A 80 CARACTERES"),
       QStringLiteral("INFORME NO MÓDULO CONTAS NO MENU \"CADASTROS AUXILIARES\"> \"5- FONTES DE RECURSOS(FONRO)\""),
       [](const Linha& l) { return LimpaCampoTexto(l.texto(u"NOME")).size() < 5; }},
  };
  // The list is part of every submission, so the run counts as having something to send
  // even when the table is empty.
  a.exporta = Exporta::Sempre;
  return a;
}

}  // namespace

const DescricaoArquivo& arquivoTransferenciaRecebida() {
  static const DescricaoArquivo a = descreveTransferenciaRecebida();
  return a;
}

const DescricaoArquivo& arquivoTransferenciaConcedida() {
  static const DescricaoArquivo a = descreveTransferenciaConcedida();
  return a;
}

const DescricaoArquivo& arquivoRelacionamentoFonteRecurso() {
  static const DescricaoArquivo a = descreveRelacionamentoFonteRecurso();
  return a;
}

}  // namespace murav::submission
