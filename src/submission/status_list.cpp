#include "submission/status_list.h"

#include "platform/files/paths.h"
#include "platform/text/formats.h"
#include "platform/value/errors.h"
#include "submission/file_registry.h"
#include "submission/gera_arquivo_txt.h"

#include <QDate>
#include <QFileInfo>

namespace murav::submission {

QString textoTamanho(const QString& caminho) {
  const QFileInfo info(caminho);
  if (!info.exists()) return QStringLiteral("1 Kb");
  QString kb = text::formatFixed(double(info.size()) / 1024.0, 2);
  while (kb.endsWith(u'0')) kb.chop(1);
  if (kb.endsWith(u',')) kb.chop(1);
  return kb + QStringLiteral(" Kb");
}

void ListaStatus::inicia(const QString& pasta, const QString& escrita) {
  pasta_ = pasta;
  escrita_ = escrita.isEmpty() ? pasta : escrita;
  linhas_.clear();
}

StatusRow& ListaStatus::atual() {
  if (linhas_.isEmpty()) throw Error(QStringLiteral("Nenhum arquivo em andamento na lista de status"));
  return linhas_.last();
}

void ListaStatus::ESCREVE_ESTATUS(const QString& ARQ, const QString& CONDICAO) {
  if (CONDICAO == QLatin1String("2")) {
    StatusRow linha;
    linha.arquivo = ARQ;
    linha.estado = 2;
    linhas_.append(linha);
    return;
  }
  StatusRow& linha = atual();
  const QString caminho = files::joinPath(pasta_, ARQ);
  const QString escrito = files::joinPath(escrita_, ARQ);
  const int n = CONDICAO == QLatin1String("3") ? 0 : TdmGeraArquivoTxt::QuantasLin(escrito);
  if (n < 1) {
    linha.estado = 3;
    return;
  }
  linha.linhas = QString::number(n);
  linha.data = text::formatDateTime(u"dd/mm/yyyy", QDate::currentDate());
  linha.tamanho = textoTamanho(escrito);
  linha.caminho = caminho;
  linha.estado = CONDICAO.toInt();
}

}  // namespace murav::submission
