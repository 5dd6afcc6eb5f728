#pragma once

#include <QString>

// What the consistency checks of TdmGeraArquivoTxt say when the month's books fail them
// (FMsgErro, or FMsgPergunta for the checks that only ask), and the questions the run asks
// after them. A check that names what it found (the units, the totals, the entities) gives
// the text here first and then what it found. The run shows each text as it stands.
namespace murav::submission::verificacoes {

// Where the entities are related to the court's unit codes.
inline const QString kAtualizarEntidades = QStringLiteral(
    "Para Corrigir Acesse o Menu \"Relacionamento das Tabelas\" item \"Relacionamento das Entidades Contábeis "
    "(DORV - SAGRES)\"");

// verificaUnidadeOrcamentaria: outstanding commitments whose budget unit no longer exists.
inline const QString kUnidadesDeRestos =
    QStringLiteral("Foi Encontrado Problemas nas Unidades Orçamentárias de Restos a Pagar!");
inline const QString kInterromperPorUnidades = QStringLiteral(
    "Foi Encontrado Problemas nos Códigos de Unidades Orçamentárias!, Deseja Interromper a Exportação?");

// verificaTabelasVazias: a register the court asks for is empty, or the revenue table is old.
inline const QString kSemAgentesPoliticos = QStringLiteral(
    "Não foi Encontrado Nenhum Agente Político Cadastrado, Cadastre-os antes de Continuar!\rAcesse o Menu "
    "\"Cadastros Auxiliares\" > \"Cadastro de Agentes Políticos\"");
inline const QString kSemOrdenadores = QStringLiteral(
    "Não foi Encontrado Nenhum Ordenador de Despesa Cadastrado, Cadastre-os antes de Continuar!\rAcesse o Menu "
    "\"Cadastros Auxiliares\" > \"Cadastro de Ordenadores de Despesas\"");
inline const QString kSemGestores = QStringLiteral(
    "Não foi Encontrado Nenhum Gestor Cadastrado, Cadastre-os antes de Continuar!\rAcesse o Menu \"Cadastros "
    "Auxiliares\" > \"Cadastro de Gestores\"");
inline const QString kReceitaDesatualizada = QStringLiteral(
    "A tabela da Receita Está DESATUALIZADA!, Para Corrigir Acesse:\"\rNo Módulo Contas o Menu \"Cadastros "
    "Auxiliares\" > \"Tabela da Receita\" >> Clique em \"ATUALIZAR RECEITA\"");

// verificaOrdemPagamento: completed payment orders without an apportionment.
inline const QString kPagamentosSemRateio = QStringLiteral(
    "Foram encontrados alguns pagamentos sem especificação do empenho!\rEntre no módulo contas, no menu \"Conta "
    "Corrente\" - \"Ordem de pagamento\" - \"Efetuar Rateio dos cheques p/ empenhos\"!");

// verificaRateioPagamento: apportionments that differ from what was paid.
inline const QString kRateioDivergente = QStringLiteral(
    "Foram encontrados alguns Empenhos com problemas no rateio de pagamento!\rEntre no módulo contas, no menu "
    "\"Conta Corrente\" - \"Ordem de pagamento\" - \"Efetuar Rateio dos cheques p/ empenhos\"!");

// verificaTipoEntidade: the chosen entity has no kind.
inline const QString kTipoEntidadeIndefinido = QStringLiteral(
    "Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu \"Cadastro Auxiliares\" - \"Entidades "
    "Contábeis\" - \"TIPO DE ENTIDADE\"");

// verificaPagtoChequeConta: instalments paid by one order in several cheques or accounts.
inline const QString kPagamentosEmVariosCheques = QStringLiteral(
    "Reveja os pagamentos efetuado com vários cheque ou várias \rcontas numa mesma ordem de pagamento. Faça uma "
    "parcela para \rcada cheque e/ou conta individualmente.\r\rA seguir será demostrado um relatório com as Ordens de "
    "pagamentos que \restão nessa situação");
// The question after the split payments and after the duplicated bank accounts.
inline const QString kInterromperExportacao = QStringLiteral("Deseja interromper a exportação dos Arquivos ?");

// verificaLancamentosDiario: the month has no opening or monthly journal entries.
inline const QString kSemLancamentosIniciais = QStringLiteral(
    "Não Encontrados os lançamentos iniciais/mensais do Diário,\r\né Importante efetuar os lançamentos "
    "iniciais/mensais antes de gerar os Arquivos!\r\n\r\nMesmo assim Deseja Continuar ?");

// verificaDataFinal: the journal's routine entries stop before the month.
inline const QString kRotinaAntesDoMes = QStringLiteral(
    "A data final informada para geração dos arquivos é maior que a ultima data encontrada nos\rlançamentos do "
    "Diário [DORV], esses arquivos só poderão ser gerados no período informado após\refetuar os lançamentos de "
    "rotina para o mesmo período!\r\n\r\nMesmo assim Deseja Continuar ?");

// verificaRelacionamentoEntidades: an entity without its court unit code.
inline const QString kEntidadesSemCodigoSagres =
    QStringLiteral("Existem Entidades sem o Relacionamento com os Códigos do SAGRES \r") + kAtualizarEntidades;

// verificaOrdenadores: an authoriser whose term starts in the month has no unit; or units
// with more than one authoriser on a commitment's date (the units follow).
inline const QString kOrdenadoresSemUnidade = QStringLiteral(
    "Existem Ordenadores e ou Gestores Com Preenchimento Incorreto!\ras colunas \"COD\" e \"UNIDADE\" devem ficar "
    "preenchidas, verifique\rPara Corrigir Acesse o Menu \"Cadastros Auxiliares\" itens:\r     \"Cadastro de "
    "Ordenadores de Despesas (por Unidade Orçamentária)\"\r     \"Cadastro de Gestores (por Unidade "
    "Orçamentária)\"");
inline const QString kVariosOrdenadores =
    QStringLiteral("Existem mais de um Ordenador de Despesa para a(s) Unidade(s) listadas abaixo:\r\n\r\n");

// verificaRestos: outstanding commitments dated inside the fiscal year.
inline const QString kRestosDoExercicio = QStringLiteral(
    "Existem Restos à Pagar com Data do Empenho Dentro do Exercício Atual!\rSerá Necessário Corrigir Essas "
    "Informações Antes de Continuar\r\rSerá Exibido a Seguir uma Lista com Todos Esses Empenhos Relacionados\rNão é "
    "Recomendado Continuar Sem Corrigir Esse Problema!");
inline const QString kInterromperPorRestos =
    QStringLiteral("Foi Encontrado Problemas nos Restos à Pagar!, Deseja Interromper a Exportação?");

// CONFRONTA_RECEITA_CONTAS_CONDIA_TCE and CONFRONTA_DESPESA_CONTAS_CONDIA_TCE: the month's
// budget revenue or expense differs from the journal's (the two totals follow).
inline const QString kReceitasForaDoDiario = QStringLiteral(
    "Receitas orçamentárias lançadas no periodo não estão atualizadas no diário Razão.\rEfetue novamente no diário "
    "razão os lançamentos de rotina do periodo! \r\r----------------TOTAL ORÇAMENTÁRIO DE "
    "RECEITAS---------------\rMÓDULO CONTAS           = ");
inline const QString kDespesasForaDoDiario = QStringLiteral(
    "Despesas orçamentárias (OR,GL,ES,AD) lançadas no periodo não estão atualizadas no diário Razão. \rEfetue "
    "novamente no diário razão os lançamentos de rotina do periodo!\r\r-------------TOTAL ORÇAMENTÁRIO DE DESPESAS "
    "EMPENHADAS-----------\rMÓDULO CONTAS           = ");

// verificaBalancete: entities with journal movement and no monthly balance (the entities follow).
inline const QString kSemBalancete = QStringLiteral("Não foi encontrado o Balancete Mensal para a(s) entidade(s): \r(");

// verificaContas: bank accounts the court would take for one.
inline const QString kContasDuplicadas = QStringLiteral(
    "Foram encontrado contas bancárias em duplicidade, é de estrema importância eliminar essa duplicidade, \rpara "
    "tanto será necessário alterar uma ou mais contas para que assim possam ficar diferentes.\r\rA seguir será "
    "demostrado um relatório com as contas bancárias que \restão nessa situação");

}  // namespace murav::submission::verificacoes
