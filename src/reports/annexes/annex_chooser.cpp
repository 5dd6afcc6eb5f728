/*
 * Supports the annex chooser with the table of annex rows, the entity list, parsing and checking
 * of typed dates, and the EscolhaAnexos state. escolheMes, saiDoInicio and saiDoFim keep the start
 * and end dates consistent as the user picks a month or leaves a date edit. clique turns a click
 * on a row into a stop with a message and a focus, a screen-only change, or a PedidoAnexo.
 * criaModuloAnexo turns that request into the report module for the row. The entity is picked by
 * the index entidade into the list from itensDeEntidade.
 */
#include "reports/annexes/annex_chooser.h"

#include "core/database/main_data_module.h"
#include "platform/db/query.h"
#include "platform/text/formats.h"
#include "platform/text/typed_text.h"
#include "reports/annexes/additional_credits.h"
#include "reports/annexes/bank_accounts.h"
#include "reports/annexes/cash_annexes.h"
#include "reports/annexes/credit_types.h"
#include "reports/annexes/education_health.h"
#include "reports/annexes/expense_annexes.h"
#include "reports/annexes/extra_budget_revenue.h"
#include "reports/annexes/financial_balance.h"
#include "reports/annexes/payment_lists.h"
#include "reports/annexes/pension_fund.h"
#include "reports/annexes/revenue_annexes.h"
#include "reports/annexes/unpaid_commitments.h"

#include <QRegularExpression>

namespace murav::reports {

namespace {

const QString kAguarde = QStringLiteral("Aguarde !!!");
const QString kPodeDemorar = QStringLiteral("Aguarde !!! (Pode Demorar)");
const QString kMinutos = QStringLiteral("Aguarde !!!\nPode Demorar Alguns Minutos");

const QString kEspecifique = QStringLiteral("Especifique um Periodo ou Escolha o Mês de Referência!");
const QString kEntidadeInvalida = QStringLiteral("Escolha um filtro de Entidade válido!");
const QString kPrecisaMes = QStringLiteral("É Necessário Escolher o Mês de Referência para Esse Relatório!");
const QString kPrecisaPeriodo = QStringLiteral("É Necessário informar o período para esse Relatório!");

// Zero-padded to at least two digits: 5 gives "05", and 123 stays "123".
QString doisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

const QList<LinhaAnexo>& linhasDosAnexos() {
  // Built once. The position of an entry is the row number that clique and criaModuloAnexo use;
  // the third member is precisaMes, and the last is one of the waiting texts or empty.
  static const QList<LinhaAnexo> linhas{
      {QStringLiteral("ANEXO I"), QStringLiteral("Balancete Financeiro"), false, {}},
      {QStringLiteral("ANEXO II"), QStringLiteral("Balancete da Receita"), false, kAguarde},
      {QStringLiteral("ANEXO III"), QStringLiteral("Balancete de Metas de Arrecadação"), true, kAguarde},
      {QStringLiteral("ANEXO IV"), QStringLiteral("Balancete Extra-Orçamentário"), false, kAguarde},
      {QStringLiteral("ANEXO V"), QStringLiteral("Demonstrativo da Despesa Realizada Por Categoria Econômica"), true,
       kAguarde},
      {QStringLiteral("ANEXO VI"), QStringLiteral("Balancete da Despesa"), true, kAguarde},
      {QStringLiteral("ANEXO VII"), QStringLiteral("Razão de Banco/Caixa"), false, kAguarde},
      {QStringLiteral("ANEXO VIII"), QStringLiteral("Comparativo da Receita Orçada com a Arrecadada"), false, kAguarde},
      {QStringLiteral("ANEXO IX"), QStringLiteral("Comparativo da Despesa Autorizada com a Realizada"), false, kAguarde},
      {QStringLiteral("ANEXO X"), QStringLiteral("Suplementações e Reduções Orçamentárias"), true, kAguarde},
      {QStringLiteral("ANEXO XI"), QStringLiteral("Demonstrativo da Evolução e Execução Orçamentária"), true, kAguarde},
      {QStringLiteral("ANEXO XII"), QStringLiteral("Relação dos Pagamentos Efetuados no Mês"), false, kAguarde},
      {QStringLiteral("ANEXO XIII"), QStringLiteral("Relação dos Pagamentos Efetuados no Mês"), false, kAguarde},
      {QStringLiteral("ANEXO XIV"), QStringLiteral("Quadro Demonstrativo da Despesa com Pessoal"), true, kAguarde},
      {QStringLiteral("ANEXO XV"), QStringLiteral("Quadro de Detalhamento por Conta Bancária"), true, kAguarde},
      {QStringLiteral("ANEXO XVI"), QStringLiteral("Quadro de Detalhamento de Créditos Adicionais"), true, kAguarde},
      {QStringLiteral("ANEXO XVII"), QStringLiteral("Relação Analítica de Receita Extra-Orçamentária"), false, {}},
      {QStringLiteral("..."), QStringLiteral("OFÍCIO DE ENCAMINHAMENTO"), false, {}},
      {QStringLiteral("Fundo Previdência"), QStringLiteral("Execução Orçamentária"), false, kAguarde},
      {QStringLiteral("Fundo Previdência"), QStringLiteral("Acompanhamento Contábil"), false, kMinutos},
      {QStringLiteral("Extrato Bancário"), QStringLiteral("Extrato de Conta Corrente"), false, {}},
      {QStringLiteral("..."), QStringLiteral("..."), false, {}},
      {QStringLiteral("TC nº 147 - ANEXO V-A"),
       QStringLiteral("Restos a Pagar Processados e não Processados, Inscritos no Exercício"), true, kPodeDemorar},
      {QStringLiteral("TC nº 147 - ANEXO V-B"),
       QStringLiteral("Restos a Pagar Processado e não Processados do RPPS, Inscritos no Exercício"), true, kAguarde},
      {QStringLiteral("TC nº 147 - ANEXO V-C"),
       QStringLiteral("Restos a Pagar Processados e não Processados, Inscritos em Exercícios Anteriores"), true,
       kPodeDemorar},
      {QStringLiteral("TC nº 147 - ANEXO V-D"),
       QStringLiteral("Restos a Pagar Processado e não Processados do RPPS, Inscritos em Exercícios Anteriores"), true,
       kAguarde},
      {QStringLiteral("TC nº 147 - ANEXO VI-A"),
       QStringLiteral("Restos a Pagar Procressados e não Processado Anteriores Pagos no Exercício"), true, kPodeDemorar},
      {QStringLiteral("TC nº 147 - ANEXO VI-B"),
       QStringLiteral("Restos a Pagar Procressados e não Processado Anteriores Cancelados no Exercício"), true,
       kPodeDemorar},
      {QStringLiteral("TC nº 147 - ANEXO XVII"), QStringLiteral("Tipos de Créditos"), true, kPodeDemorar},
      {QStringLiteral("TC nº 147 - ANEXO XVIII"),
       QStringLiteral("Demonstrativo dos recursos vinculados às Funções Educação e Saúde por fonte de recursos"), true,
       kAguarde},
  };
  return linhas;
}

QList<ItemEntidade> itensDeEntidade() {
  // The consolidated item always comes first, with code 0.
  QList<ItemEntidade> itens{{QStringLiteral("00 - CONSOLIDADO"), ItemEntidade::Consolidado, 0}};
  // One query object serves both lists: it is re-run with new SQL for the SAGRES part.
  db::Query q(dm->Conexao, QStringLiteral("CdsEntidade"));
  q.setSql(QStringLiteral("select * from tabempresa order by empresa ascending"));
  for (q.open(); !q.eof(); q.next()) {
    const qint64 codigo = q.field(u"EMPRESA").asInteger();
    // Example: EMPRESA 3 with NOME "X" gives "03 - X".
    itens.append({doisDigitos(int(codigo)) + QStringLiteral(" - ") + q.field(u"NOME").asString(),
                  ItemEntidade::Entidade, codigo});
  }
  // A separator item in the list; clique refuses it as an entity.
  itens.append({QStringLiteral("--------------------CONSOLIDADO SAGRES--------------------"), ItemEntidade::Separador,
                0});
  q.setSql(QStringLiteral("select * from tabempresa order by CODAUDESP ascending"));
  // Sorting by CODAUDESP puts equal codes next to each other, so one item is kept per code, named
  // after the first entity that has it. Starting from "00000" also drops code 0.
  QString anterior = QStringLiteral("00000");
  for (q.open(); !q.eof(); q.next()) {
    const qint64 codigo = q.field(u"CODAUDESP").asInteger();
    // Example: code 123 becomes "00123".
    const QString formatado = QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0'));
    if (formatado == anterior) continue;
    anterior = formatado;
    itens.append({formatado + QStringLiteral(" - ") + q.field(u"NOME").asString(), ItemEntidade::UnidadeGestora,
                  codigo});
  }
  return itens;
}

QDate dataDigitada(const QString& texto) {
  // Accepts one or two digits for day and month, four for the year, and surrounding spaces. QDate
  // makes an impossible day such as 31/02/2024 an invalid date.
  static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
  const QRegularExpressionMatch m = forma.match(texto);
  if (!m.hasMatch()) return {};
  return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

// Text with no digits, such as "  /  /    ", counts as no date at all.
bool semData(const QString& texto) {
  for (QChar c : texto) {
    if (c.isDigit()) return false;
  }
  return true;
}

QString textoDigitado(const QDate& d) {
  return QStringLiteral("%1/%2/%3").arg(doisDigitos(d.day()), doisDigitos(d.month())).arg(d.year(), 4, 10,
                                                                                          QLatin1Char('0'));
}

// Empty date texts pass. If both dates are bad, the end date's message replaces the start's. The
// order check runs only when both dates are valid.
Validacao ValidaPeriodoAnexo(const QString& inicio, const QString& fim) {
  Validacao v;
  const QDate di = dataDigitada(inicio);
  const QDate df = dataDigitada(fim);
  if (!semData(inicio) && !di.isValid()) {
    v = {false, QStringLiteral("Data inicial : ") + text::withVisibleControls(inicio) + QStringLiteral(" inválida")};
  }
  if (!semData(fim) && !df.isValid()) {
    v = {false, QStringLiteral("Data final : ") + text::withVisibleControls(fim) + QStringLiteral(" inválida")};
  }
  // A period that ends before it starts prints empty annexes: refused whether the dates come
  // from the month or were typed.
  if (v.valido && di.isValid() && df.isValid() && di > df) {
    v = {false, QStringLiteral("Data final : ") + text::withVisibleControls(fim) +
                    QStringLiteral("é menor que data inicial : ") + text::withVisibleControls(inicio) +
                    QStringLiteral("\n\n** Verifique período informado **")};
  }
  return v;
}

EscolhaAnexos::EscolhaAnexos(int exercicio, QList<ItemEntidade> itens, QString nomeConsolidado)
    : exercicio_(exercicio), itens_(std::move(itens)), nomeConsolidado_(std::move(nomeConsolidado)) {}

std::optional<Parada> EscolhaAnexos::escolheMes(int m) {
  mes = m;
  // The month is stored even when it is 0 or less, which clears the month choice; a start date is
  // written only for a real month and fiscal year.
  if (m <= 0 || exercicio_ <= 0) return std::nullopt;
  inicio = textoDigitado(QDate(exercicio_, m, 1));
  return saiDoInicio();
}

std::optional<Parada> EscolhaAnexos::saiDoInicio() {
  // The month part of the start date, characters 4-5.
  if (inicio.mid(3, 2).trimmed().isEmpty()) return std::nullopt;
  // Without a chosen month, the month is read from the typed start: "15/03/2024" gives 3.
  int m = mes;
  if (m <= 0) {
    bool ok = false;
    m = inicio.mid(3, 2).toInt(&ok);
    if (!ok || m < 1 || m > 12) {
      const Validacao v = ValidaPeriodoAnexo(inicio, fim);
      // If the period check passes anyway (for example, when the start text has no digits), the
      // stop still names the start date.
      return Parada{v.valido ? QStringLiteral("Data inicial : ") + text::withVisibleControls(inicio) +
                                   QStringLiteral(" inválida")
                             : v.mensagem,
                    Foco::Inicio};
    }
  }
  // The end becomes the last day of that month in the fiscal year, as UltimoDiaMes gives it, not
  // in the typed year.
  fim = textoDigitado(QDate(exercicio_, m, UltimoDiaMes(m, exercicio_)));
  const Validacao v = ValidaPeriodoAnexo(inicio, fim);
  if (!v.valido) return Parada{v.mensagem, Foco::Inicio};
  return std::nullopt;
}

std::optional<Parada> EscolhaAnexos::saiDoFim() {
  // Leaving the end date with a blank month part does nothing. An error in the period sends focus
  // to the start date.
  if (fim.mid(3, 2).trimmed().isEmpty()) return std::nullopt;
  const Validacao v = ValidaPeriodoAnexo(inicio, fim);
  if (!v.valido) return Parada{v.mensagem, Foco::Inicio};
  return std::nullopt;
}

ResultadoClique EscolhaAnexos::clique(int linha) {
  // Without a month, both dates must be typed before anything else is checked.
  if (mes <= 0 && semData(inicio)) return Parada{kEspecifique, Foco::Inicio};
  if (mes <= 0 && semData(fim)) return Parada{kEspecifique, Foco::Fim};
  const ItemEntidade item = itens_.value(entidade);
  if (item.tipo == ItemEntidade::Separador) return Parada{kEntidadeInvalida, Foco::Entidade};
  // Typed dates that are not dates stop here with the check's own message, before anything
  // of the period changes.
  if (mes <= 0) {
    const Validacao v = ValidaPeriodoAnexo(inicio, fim);
    if (!v.valido) return Parada{v.mensagem, Foco::Inicio};
  }

  PedidoAnexo p;
  p.linha = linha;
  // A SAGRES unit covers every entity with that code, joined without padding, for example "1,4,7".
  // A single entity gets a two-digit code, such as "01".
  if (item.tipo == ItemEntidade::UnidadeGestora) {
    db::Query q(dm->Conexao, QStringLiteral("qrAtualiza"));
    q.setSql(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE CODAUDESP = :CODAUDESP order BY 1"));
    q.setParam(u"CODAUDESP", item.codigo);
    QStringList codigos;
    for (q.open(); !q.eof(); q.next()) codigos << QString::number(q.field(u"EMPRESA").asInteger());
    p.empresa = codigos.join(QLatin1Char(','));
    p.nomeEmpresa = item.texto + QStringLiteral(" (CONSOLIDADO SAGRES)");
  } else {
    p.empresa = doisDigitos(int(item.codigo));
    // The name after the code, whatever the code's length.
    p.nomeEmpresa = item.tipo == ItemEntidade::Consolidado ? nomeConsolidado_.trimmed() + QStringLiteral(" (CONSOLIDADO)")
                                                           : item.texto.section(QStringLiteral(" - "), 1);
  }

  // The typed dates are kept before the month overwrites the edits, for the row that prints the
  // typed period.
  const QDate digInicio = dataDigitada(inicio);
  const QDate digFim = dataDigitada(fim);
  DTAINICIODIG = digInicio.isValid() ? textoDoPeriodo(digInicio) : QString();
  DTAFIMDIG = digFim.isValid() ? textoDoPeriodo(digFim) : QString();
  // A chosen month replaces whatever period was typed with the month's first and last days.
  if (mes > 0) {
    inicio = textoDigitado(QDate(exercicio_, mes, 1));
    fim = textoDigitado(QDate(exercicio_, mes, UltimoDiaMes(mes, exercicio_)));
  }
  const QDate di = dataDigitada(inicio);
  const QDate df = dataDigitada(fim);
  // The January period starts on the 2nd, whatever day was typed.
  DataInicialAnexo = di.month() == 1 ? QStringLiteral("02.01.%1").arg(di.year(), 4, 10, QLatin1Char('0'))
                                     : textoDoPeriodo(di);
  // The end of the period, formatted for the annex.
  DataFinalAnexo = textoDoPeriodo(df);

  // Clicking any other row hides the bank account selector.
  if (linha != kLinhaContasBancarias) seletorVisivel = false;
  const LinhaAnexo* l = linha >= 0 && linha < linhasDosAnexos().size() ? &linhasDosAnexos()[linha] : nullptr;
  // A row number outside the table, or the separator row, only changes the screen. Only the
  // separator is marked as produced.
  if (!l || linha == kLinhaSeparador) {
    if (l) marcaProduzido(linha);
    return SoTela{};
  }
  if (l->precisaMes && mes <= 0) return Parada{kPrecisaMes, Foco::Mes};
  // The typed period, which the month has just overwritten in the edits, is what this row
  // prints: it must have been typed.
  if (linha == kLinhaPeriodoDigitado && (DTAINICIODIG.isEmpty() || DTAFIMDIG.isEmpty()))
    return Parada{kPrecisaPeriodo, Foco::Inicio};
  // The first click on the bank accounts row only shows the account selector. A click while it is
  // visible goes on to build the request.
  if (linha == kLinhaContasBancarias && !seletorVisivel) {
    seletorVisivel = true;
    marcaProduzido(linha);
    return SoTela{};
  }

  p.DTAINICIO = DataInicialAnexo;
  p.DTAFIM = DataFinalAnexo;
  p.FormTag = mes;
  p.mes = text::nomeDoMes(mes);
  // The month becomes its bimester: months 1 and 2 give 1, 3 and 4 give 2, and 11 and 12 give 6.
  if (linha == kLinhaBimestre) p.FormTag = (mes + 1) / 2;
  // This row names the month of the period's end date, not the chosen month.
  if (linha == kLinhaMesDoFim) p.mes = text::nomeDoMes(df.month());
  // Both typed dates were required above, so they are valid here. The edits get back the typed
  // dates, rewritten as dd/mm/yyyy.
  if (linha == kLinhaPeriodoDigitado) {
    p.DTAINICIO = DTAINICIODIG;
    p.DTAFIM = DTAFIMDIG;
    inicio = textoDigitado(digInicio);
    fim = textoDigitado(digFim);
  }
  return p;
}

std::unique_ptr<TdmRelatorio> criaModuloAnexo(const PedidoAnexo& pedido) {
  std::unique_ptr<TdmRelatorio> m;
  // A row with no case below returns null, and nothing is set.
  switch (pedido.linha) {
    case 0: m = std::make_unique<TdmAnexo_I>(); break;
    case 1: m = std::make_unique<TdmAnexo_II>(); break;
    case 2: m = std::make_unique<TdmAnexo_III>(); break;
    case 4: m = std::make_unique<TdmAnexo_V>(); break;
    case 5: m = std::make_unique<TdmAnexo_VI>(); break;
    case 7: m = std::make_unique<TdmAnexo_VIII>(); break;
    case 8: m = std::make_unique<TdmAnexo_IX>(); break;
    case 9: m = std::make_unique<TdmAnexo_X>(); break;
    case 10: m = std::make_unique<TdmAnexo_XI>(); break;
    case 13: m = std::make_unique<TdmAnexo_XIV>(); break;
    case 11: m = std::make_unique<TdmAnexo_XII>(); break;
    case 12: m = std::make_unique<TdmAnexo_XIII>(); break;
    case 3: m = std::make_unique<TdmAnexo_IV>(); break;
    case 6: m = std::make_unique<TdmAnexo_VII>(); break;
    case 15: m = std::make_unique<TdmAnexo_XVI>(); break;
    // Annex XV receives the entity codes and name when it is constructed; the other modules get
    // only the fields set after the switch.
    case 14: m = std::make_unique<TdmAnexo_XV>(pedido.empresa, pedido.nomeEmpresa); break;
    case 16: m = std::make_unique<TdmAnexo_XVII>(); break;
    case 18: m = std::make_unique<TdmFunPrev_I>(); break;
    case 19: m = std::make_unique<TdmFunPrev_II>(); break;
    case 22: m = std::make_unique<TdmAnexo_TC5A>(); break;
    case 23: m = std::make_unique<TdmAnexo_TC5B>(); break;
    case 24: m = std::make_unique<TdmAnexo_TC5C>(); break;
    case 25: m = std::make_unique<TdmAnexo_TC5D>(); break;
    case 26: m = std::make_unique<TdmAnexo_TC6>(TdmAnexo_TC6::Anexo::VI_A_Pagos); break;
    case 27: m = std::make_unique<TdmAnexo_TC6>(TdmAnexo_TC6::Anexo::VI_B_Cancelados); break;
    case kLinhaPeriodoDigitado: m = std::make_unique<TdmAnexo_XVIII>(); break;
    case kLinhaTiposDeCredito: {
      auto tc17 = std::make_unique<TdmAnexo_TC17>();
      // Only the TC-17 module takes the entity filter from the request.
      tc17->FILTRO = pedido.filtroEntidade;
      m = std::move(tc17);
      break;
    }
    default: return nullptr;
  }
  // The period, reference month and month name are copied to whichever module was made.
  m->DTAINICIO = pedido.DTAINICIO;
  m->DTAFIM = pedido.DTAFIM;
  m->FormTag = pedido.FormTag;
  m->mes = pedido.mes;
  return m;
}

QString mensagemNaoDisponivel(int linha) {
  // value() gives an empty row for a number outside the table, so the message then has empty
  // names.
  const LinhaAnexo l = linhasDosAnexos().value(linha);
  return QStringLiteral("O relatório \"%1 - %2\" ainda não é impresso por esta versão do MURAV.")
      .arg(l.anexo, l.demonstrativo);
}

}  // namespace murav::reports
