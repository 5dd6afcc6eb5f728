#include "reports/lc101/personnel_expense.h"

#include "core/database/location_codes.h"
#include "core/database/main_data_module.h"
#include "platform/db/dataset/data_packet_xml.h"
#include "platform/db/query.h"
#include "platform/files/file_writing.h"
#include "platform/files/paths.h"
#include "platform/text/formats.h"
#include "platform/value/errors.h"
#include "reports/frame/annex_layout.h"
#include "reports/lc101/lc101_common.h"

#include <QFile>
#include <QFileInfo>

namespace murav::reports::lc101 {

using namespace murav::report;

namespace {

const QString kMoeda = QStringLiteral("#,0.00;-#,0.00");
const QString kBase = QStringLiteral("LC101_ANX10.XML");
const QString kCalculado = QStringLiteral("LC101_ANX10C.XML");

QString nomeDoMes24(int i) { return text::nomeDoMes((i - 1) % 12 + 1); }

QList<db::FieldDefinition> camposAnexo10() {
  using db::FieldDefinition;
  QList<FieldDefinition> f{FieldDefinition::data(QStringLiteral("ID"), FieldType::String, 5),
                           FieldDefinition::data(QStringLiteral("NOME"), FieldType::String, 55),
                           FieldDefinition::data(QStringLiteral("TITULO"), FieldType::String, 2),
                           FieldDefinition::data(QStringLiteral("SEQ"), FieldType::Integer)};
  for (int i = 1; i <= 24; ++i) f << FieldDefinition::money(QStringLiteral("VALOR%1").arg(i));
  f << FieldDefinition::money(QStringLiteral("TOTAL")) << FieldDefinition::data(QStringLiteral("FILTRO"), FieldType::String, 400);
  return f;
}

DataPacket pacoteDe(const QList<db::FieldDefinition>& campos) {
  DataPacket p;
  for (const db::FieldDefinition& c : campos)
    p.fields << FieldDef{c.name, c.type, c.size, c.currency ? 4 : c.scale};
  return p;
}

void gravaTabela(const QString& arquivo, const DataPacket& p) {
  files::saveFile(arquivo, db::writeXmlPacket(camposAnexo10(), p.rows));
}

constexpr int kValor1 = 4;  // column of VALOR1

Component texto(const QString& nome, const QString& t, double x, double y, double w, double pts = 7,
                bool negrito = false) {
  return textoLC101(nome, t, x, y, w, pts, negrito);
}

const double kNome = 54;
const double kValor = 20.5;

// A band of twelve-month rows: NOME and the slots from `primeira` down to `ultima` (slot 0
// the reference month), with "Totais" after slot 0 when asked.
void colunas(Band& titulo, Band& detalhe, const QString& p, int primeira, int ultima, bool totais, double topo) {
  int i = 0;
  for (int k = primeira; k >= ultima; --k, ++i) {
    const double x = kNome + i * kValor;
    titulo.add(texto(QStringLiteral("%1Ord%2").arg(p).arg(k), k ? QStringLiteral("%1º mes").arg(k) : QStringLiteral("Mes"), x,
                     topo, kValor - 1, 7, true)
                   .alignRight());
    titulo.add(texto(QStringLiteral("%1Mes%2").arg(p).arg(k), QString(), x, topo + 4, kValor - 1, 7, true).alignRight());
    detalhe.add(dataField(QStringLiteral("%1Valor%2").arg(p).arg(k), QStringLiteral("C%1").arg(k), kMoeda)
                    .withFont(QStringLiteral("Arial"), 7)
                    .at(x, 0.3, kValor - 1, 3.5)
                    .alignRight());
  }
  if (totais) {
    const double x = kNome + i * kValor;
    titulo.add(texto(p + QStringLiteral("Totais"), QStringLiteral("Totais"), x, topo + 2, kValor - 1, 7, true).alignRight());
    detalhe.add(dataField(p + QStringLiteral("Total"), QStringLiteral("Totais"), kMoeda)
                    .withFont(QStringLiteral("Arial"), 7)
                    .at(x, 0.3, kValor - 1, 3.5)
                    .alignRight());
  }
  detalhe.add(dataField(p + QStringLiteral("NOME"), QStringLiteral("NOME")).withFont(QStringLiteral("Arial"), 7).at(0.5, 0.3, kNome - 1, 3.5));
}

// The last six months and the total of a page's rows, printed under its first six.
ReportLayout segundaMetade(const QString& p, const QString& fonte) {
  ReportLayout r;
  r.name = p;
  r.dataSource = fonte;
  Band& t = r.setTitle(12, p + QStringLiteral("Titulo"));
  Band& d = r.setDetail(4, p + QStringLiteral("Detalhe"));
  colunas(t, d, p, 5, 0, true, 3);
  return r;
}

// The header of a page: the court, the entity, the title, the legal reference, the town
// and the period, and the first six months' captions.
void cabecalho(Band& h, const QString& p, const QString& pagina, const QString& lei) {
  const double w = kNome + 7 * kValor;
  h.add(emblema(p + QStringLiteral("Emblema"), 0, 0, 10));
  h.add(texto(p + QStringLiteral("Estado"), QString(), 12, 0, 108, 9, true));
  h.add(texto(p + QStringLiteral("Tribunal"), QStringLiteral("TRIBUNAL DE CONTAS"), 12, 5, 108, 9, true));
  h.add(texto(p + QStringLiteral("Pagina"), pagina, w - 40, 0, 40, 7).alignRight());
  h.add(texto(p + QStringLiteral("cli"), QString(), 0, 11, w, 9, true).alignCenter());
  h.add(texto(p + QStringLiteral("Modelo"), QStringLiteral("Anexo I - Modelo 10 - RGF"), 0, 16, w, 8, true).alignCenter());
  h.add(texto(p + QStringLiteral("Titulo"), QStringLiteral("DEMONSTRATIVO DAS DESPESAS COM PESSOAL E PREVIDENCIÁRIAS"), 0,
              20.5, w, 8, true)
            .alignCenter());
  h.add(texto(p + QStringLiteral("Lei"), lei, 0, 25, w, 6).alignCenter());
  h.add(texto(p + QStringLiteral("muni"), QString(), 0, 30, 150, 7, true));
  h.add(texto(p + QStringLiteral("peri"), QString(), 0, 34, 150, 7, true));
}

ReportLayout layoutAnexo10() {
  ReportLayout l;
  l.name = QStringLiteral("relatorio1");
  l.caption = QStringLiteral("DEMONSTRATIVO DAS DESPESAS COM PESSOAL E PREVIDENCIÁRIAS");
  l.dataSource = QStringLiteral("cdsDP1");
  l.page.paper = Paper::Letter;
  // Each of the two pages has its own header, printed once: page 1 in the title, page 2
  // in its sub-report's title.
  Band& h = l.setTitle(48, QStringLiteral("Cabecalho"));
  cabecalho(h, QStringLiteral("p1"), QStringLiteral("Página 01 de 02"),
            QStringLiteral("( Artigo 22 ; Artigo  59, § 1º, Incisos II e IV e § 2º da Lei Complementar 101/00; §§ 1º e 2º "
                           "do Artigo 2º da Lei Federal nº 9717/98)"));
  Band& d = l.setDetail(4, QStringLiteral("Detalhe"));
  colunas(h, d, QStringLiteral("T"), 11, 6, false, 39);

  // Page 2: its own header over the rows of the inactive staff and pensioners.
  ReportLayout p2;
  p2.name = QStringLiteral("Pagina2");
  p2.dataSource = QStringLiteral("cdsDP2");
  Band& t2 = p2.setTitle(48, QStringLiteral("Pagina2Titulo"));
  cabecalho(t2, QStringLiteral("p2"), QStringLiteral("Página 02 de 02"),
            QStringLiteral("( Artigos 22 e  59, Inciso II e IV, da Lei Complementar 101/00 )"));
  Band& d2 = p2.setDetail(4, QStringLiteral("Pagina2Detalhe"));
  colunas(t2, d2, QStringLiteral("Ti"), 11, 6, false, 39);
  Band& s2 = p2.setSummary(70, QStringLiteral("Pagina2Resumo"));
  s2.add(subreport(QStringLiteral("srPagina2b"), segundaMetade(QStringLiteral("Ti2"), QStringLiteral("cdsDP2b")))
             .at(0, 2, kNome + 7 * kValor, 40));
  const QStringList cargos{QStringLiteral("Prefeito Municipal"), QStringLiteral("Contabilista"),
                           QStringLiteral("Responsável pelo Controle Interno")};
  for (int i = 0; i < 3; ++i) {
    s2.add(horizontalLine(QStringLiteral("ppLinhaAss%1").arg(i)).at(i * 66 + 3, 52, 58, 0.2));
    s2.add(texto(QStringLiteral("ppAssNome%1").arg(i), QString(), i * 66, 53, 64, 7, true).alignCenter());
    s2.add(texto(QStringLiteral("ppAssCargo%1").arg(i), cargos[i], i * 66, 57, 64, 7).alignCenter());
  }

  // Page 1's last six months and totals under its rows, then page 2 on a page of its own.
  Group& g = l.addGroup(QStringLiteral("grpPagina"), QStringLiteral("PAGINA"));
  Band& f = g.setFooter(34, QStringLiteral("Pagina1Fim"));
  f.add(subreport(QStringLiteral("srPagina1b"), segundaMetade(QStringLiteral("T2"), QStringLiteral("cdsDP1b")))
            .at(0, 2, kNome + 7 * kValor, 30));
  Band& s = l.setSummary(100, QStringLiteral("Resumo"));
  s.newPage = true;
  s.add(subreport(QStringLiteral("srPagina2"), p2).at(0, 0, kNome + 7 * kValor, 100));
  return l;
}

bool camara(const QString& nome) {
  const QString t = nome.left(3).toUpper();
  return t == QStringLiteral("CAM") || t == QStringLiteral("CÂM");
}

// The expense rows' conditions read, of a commitment, its classification (H.CATEC), kind
// (H.TIPO), element (H.ELEMENTO) and description (PRODU), and its ficha's kind
// (DESDIS.TIPO). The statement sums the commitments by month and by those values first,
// then tries each row's condition once per group, a few hundred groups in place of every
// commitment of the year. The conditions are the rows' own, the ficha's kind read from the
// group's column. Only a personnel classification ("3.1.") or element 47 (the PASEP
// contribution) can meet a condition, so no other commitment is grouped; and only element
// 47's condition reads the description, so no other description is read (the others group
// as an empty text, which no condition's pattern matches). The element is compared as text
// there: of a two-character element only "47" is the number 47, and a stray letter in
// another commitment's element is no error. A condition that named another column of the
// ficha would fail loudly, as a column the group does not have.
QString condicaoPorGrupo(const QString& filtro) {
  QString c = filtro;
  return c.replace(QStringLiteral("DESDIS.TIPO"), QStringLiteral("H.TIPO_FICHA"));
}

QString sqlDespesasPorGrupo(const QStringList& somas, bool semLegislativo) {
  // FICHA+0 keeps the engine off the ficha key, so it hashes the fichas once rather than
  // looking one up for every commitment.
  return QStringLiteral(
             "SELECT H.MES, %1 FROM (SELECT EXTRACT(MONTH FROM H.DATAE) MES, H.CATEC, H.TIPO, H.ELEMENTO, "
             "DESDIS.TIPO TIPO_FICHA, CASE WHEN H.ELEMENTO = '47' THEN CAST(SUBSTRING(H.PRODU FROM 1 FOR 250) AS "
             "VARCHAR(250)) ELSE '' END PRODU, SUM(H.VADEM) VADEM FROM DESPES H INNER JOIN DESDIS ON "
             "DESDIS.FICHA+0 = H.FICHA+0 WHERE H.DATAE IS NOT NULL%2 AND (H.CATEC STARTING WITH '3.1.' OR "
             "H.ELEMENTO = '47') GROUP BY 1, 2, 3, 4, 5, 6) H GROUP BY H.MES")
      .arg(somas.join(QStringLiteral(", ")), semLegislativo ? QStringLiteral(" AND DESDIS.PODER<>'01'") : QString());
}

// A contribution row's receipts: its condition (which starts with "AND") in the WHERE, so
// that the engine reads only the receipts of the revenue fichas it names.
QString sqlContribuicao(const QString& filtro) {
  return QStringLiteral("SELECT EXTRACT(MONTH FROM DTLAN) MES, SUM(VAREC) FROM RECEIT INNER JOIN RECDIS ON "
                        "RECDIS.FICHA=RECEIT.FICHA WHERE DTLAN IS NOT NULL %1 GROUP BY EXTRACT(MONTH FROM DTLAN)")
      .arg(filtro);
}

}  // namespace

const QList<LinhaAnexo10>& linhasAnexo10() {
  static const QList<LinhaAnexo10> l{
      {1, "00010", "TI", "DESPESAS COM PESSOAL", "H.CATEC LIKE '3.1.%' AND H.CATEC LIKE '3.3.90.00'"},
      {2, "00020", "VA", "  Despesas com Pessoal Ativo", "H.CATEC LIKE '3.1.__.11%'"},
      {3, "00030", "VA", "  Mão de Obra Terceirizada", "H.CATEC LIKE '3.1.__.34%'"},
      {4, "00040", "VA", "  Encargos Sociais", "H.CATEC LIKE '3.1.__.13%'"},
      {5, "00050", "VA", "  Inativos", "H.CATEC LIKE '3.1.__.01%'"},
      {6, "00060", "VA", "  Pensionistas", "H.CATEC LIKE '3.1.__.03%'"},
      {7, "00070", "VA", "  Salário Família", "H.CATEC LIKE '3.1.__.09%'"},
      {8, "00080", "VA", "  Setenças Judiciais do Período", "H.CATEC LIKE '3.1.__.91%' AND H.TIPO='PE' "},
      {9, "00090", "VA", "  Outras Despesas com Pessoal",
       "((H.CATEC LIKE '3.1.__.%' AND H.CATEC NOT LIKE '3.1.__.11%' AND  H.CATEC NOT LIKE '3.1.__.34%' AND H.CATEC NOT "
       "LIKE '3.1.__.13%' AND H.CATEC NOT LIKE '3.1.__.01%' AND H.CATEC NOT LIKE '3.1.__.03%' AND H.CATEC NOT LIKE "
       "'3.1.__.09%' AND NOT (H.CATEC LIKE '3.1.__.91%' AND  H.TIPO='PE')) OR (UPPER(CAST(SUBSTRING(PRODU FROM 1 FOR "
       "250) AS VARCHAR(250))) LIKE '%PASEP%' AND H.ELEMENTO=47))"},
      {10, "00100", "TI", " SubTotal", ""},
      {11, "00110", "TI", "(-) DEDUÇÕES", ""},
      {12, "00120", "VA", "  Indenização por Demissão", "H.CATEC LIKE '3.1.__.94%' AND DESDIS.TIPO='ID'"},
      {13, "00130", "VA", "  Incentivos a Demissão Voluntária", "H.CATEC LIKE '3.1.__.94%' AND DESDIS.TIPO='DV'"},
      {14, "00140", "VA", "  Decisão Judicial de Compet. Anterior", "H.CATEC LIKE '3.1.__.91%' AND DESDIS.TIPO='DJ'"},
      {15, "00150", "VA", "  Inativos (Custeio Recursos Espec.)",
       "(H.CATEC LIKE '3.1.__.01%' OR H.CATEC LIKE '3.1.__.03%' ) AND DESDIS.TIPO='PR'"},
      {16, "00160", "TI", " SubTotal", ""},
      {20, "00170", "TI", "TOTAL", ""},
      {30, "00180", "TI", "DESPESAS C/ PESSOAL INAT. E PENSIONISTA", ""},
      {31, "00190", "VA", "  Despesas com Pessoal Inativo", "H.CATEC LIKE '3.1.__.01%' AND DESDIS.TIPO='PR'"},
      {32, "00200", "VA", "  Despesas com Pensionistas", "H.CATEC LIKE '3.1.__.03%' AND DESDIS.TIPO='PR'"},
      {33, "00210", "VA", "  Outros benefícios e Desp. com Inativos", "H.CATEC LIKE '3.1.__.05%' AND DESDIS.TIPO='PR'"},
      {34, "00044", "TI", " SubTotal", ""},
      {35, "00230", "TI", "(-) DEDUÇÕES", ""},
      {36, "00240", "VC", "  Contribuições de Segurados",
       "AND (CODRE LIKE '1210.29.07%' OR (CODRE LIKE '12%' AND (TIPO='CS' OR TIPO='CP' OR TIPO='CI')))"},
      {37, "00250", "TI", "TOTAL DAS DESPESAS LÍQUIDAS", ""},
  };
  return l;
}

QString periodoAnexo10(const QString& entidade, int mes, int ano) {
  const QString poder = camara(entidade) ? QStringLiteral("PODER LEGISLATIVO MUNICIPAL - ")
                                         : QStringLiteral("PODER EXECUTIVO MUNICIPAL - ");
  // The window starts the month after the reference month a year earlier: in January of
  // this year when the reference is December.
  const int anoInicio = mes == 12 ? ano : ano - 1;
  return poder + nomeDoMes24(mes + 1) + QLatin1Char('/') + QString::number(anoInicio) + QStringLiteral(" a ") +
         nomeDoMes24(mes + 12) + QLatin1Char('/') + QString::number(ano);
}

Tdm_Anexo10::Tdm_Anexo10() : TdmRelatorio(QStringLiteral("ImpAnexo10"), Referencia::Mes) {
  relatorio.setLayout(layoutAnexo10());
}

Tdm_Anexo10::~Tdm_Anexo10() = default;

void Tdm_Anexo10::prepara(const EmpresaRelatorio& empresa) {
  bool ok = false;
  mes_ = COMBOMES.left(2).toInt(&ok);
  if (!ok || mes_ < 1 || mes_ > 12) throw Error(QStringLiteral("Mês de referência inválido: \"%1\".").arg(COMBOMES));
  const int ano = empresa.exercicio.trimmed().toInt(&ok);
  if (!ok || ano <= 0) throw Error(QStringLiteral("O exercício do cadastro da entidade não está informado."));
  FormTag = mes_;
  pasta_ = CaminhoSistema(QStringLiteral("D"));
  const QString nome = empresa.nome.isEmpty() ? empresa.nome2 : empresa.nome;

  // The empty table, rebuilt on every run.
  const QList<db::FieldDefinition> campos = camposAnexo10();
  cdsAnx10 = pacoteDe(campos);
  for (const LinhaAnexo10& l : linhasAnexo10()) {
    QList<Value> r(campos.size());
    r[0] = Value(l.id);
    r[1] = Value(l.nome);
    r[2] = Value(l.titulo);
    r[3] = Value(qint64(l.seq));
    if (!l.filtro.isEmpty()) r[campos.size() - 1] = Value(l.filtro);
    cdsAnx10.rows << r;
  }
  gravaTabela(files::findEntry(pasta_, kBase), cdsAnx10);

  // Every month of both years. A town hall's report leaves out the expense of the
  // legislative power ("01").
  const bool anterior = conectaAnoAnterior(ano);
  QStringList despesas;
  QList<QList<Value>*> linhasDespesa;
  // Each statement: its SQL, grouped by month (first column), and the rows its further
  // columns add to, in order.
  QList<std::pair<QString, QList<QList<Value>*>>> consultas;
  for (QList<Value>& r : cdsAnx10.rows) {
    const QString titulo = r[2].asString();
    if (titulo == QStringLiteral("TI")) continue;
    for (int i = 1; i <= 24; ++i) r[kValor1 + i - 1] = Value(Decimal());
    const QString filtro = r[campos.size() - 1].asString();
    if (titulo == QStringLiteral("VA")) {
      despesas << QStringLiteral("SUM(CASE WHEN %1 THEN H.VADEM END)").arg(condicaoPorGrupo(filtro));
      linhasDespesa << &r;
    } else {
      consultas << std::pair{sqlContribuicao(filtro), QList<QList<Value>*>{&r}};
    }
  }
  if (!linhasDespesa.isEmpty()) consultas.prepend({sqlDespesasPorGrupo(despesas, !camara(nome)), linhasDespesa});
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0 && !anterior) continue;
    for (const auto& [sql, linhas] : consultas) {
      db::Query q(pass == 0 ? dm->ConexaoAnt : *Conexao(), QStringLiteral("cdsAux"));
      q.setSql(sql);
      for (q.open(); !q.eof(); q.next()) {
        const qint64 m = q.field(0).asInteger();
        if (m < 1 || m > 12) continue;
        for (qsizetype j = 0; j < linhas.size(); ++j) {
          Value& v = (*linhas[j])[kValor1 + (pass ? 12 : 0) + int(m) - 1];
          v = Value(v.asDecimal() + q.field(int(j) + 1).asDecimal());
        }
      }
    }
  }

  // Subtotals and totals, per month.
  auto linha = [this](const char* id) -> QList<Value>& {
    for (QList<Value>& r : cdsAnx10.rows)
      if (r[0].asString() == QLatin1String(id)) return r;
    throw Error(QStringLiteral("Linha %1 ausente.").arg(QLatin1String(id)));
  };
  auto soma = [this](int de, int ate, const QString& so, int mesCol) {
    Decimal s;
    for (const QList<Value>& r : cdsAnx10.rows) {
      const qint64 seq = r[3].asInteger();
      const QString t = r[2].asString();
      if (t != QStringLiteral("TI") && seq >= de && seq <= ate && (so.isEmpty() || t == so)) s += r[mesCol].asDecimal();
    }
    return s;
  };
  for (int i = 0; i < 24; ++i) {
    const int c = kValor1 + i;
    linha("00100")[c] = Value(soma(1, 10, {}, c));
    linha("00160")[c] = Value(soma(11, 16, {}, c));
    linha("00170")[c] = Value(linha("00100")[c].asDecimal() - linha("00160")[c].asDecimal());
    linha("00044")[c] = Value(soma(31, 33, {}, c));
    linha("00250")[c] = Value(linha("00044")[c].asDecimal() - soma(0, 99, QStringLiteral("VC"), c));
  }
  gravaTabela(files::findEntry(pasta_, kCalculado), cdsAnx10);

  // The printed rows: the window's twelve months as slots C11 (the first) to C0 (the
  // reference month), and their total.
  for (DataPacket* p : {&pagina1_, &pagina2_}) {
    *p = DataPacket();
    p->fields = {FieldDef{QStringLiteral("PAGINA"), FieldType::Integer}, FieldDef{QStringLiteral("SEQ"), FieldType::Integer},
                 FieldDef{QStringLiteral("NOME"), FieldType::String, 55}};
    for (int k = 0; k < 12; ++k) p->fields << FieldDef{QStringLiteral("C%1").arg(k), FieldType::Decimal, 0, 2};
    p->fields << FieldDef{QStringLiteral("Totais"), FieldType::Decimal, 0, 2};
  }
  for (const QList<Value>& r : cdsAnx10.rows) {
    QList<Value> v{Value(qint64(r[3].asInteger() < 30 ? 1 : 2)), r[3], r[1]};
    Decimal total;
    for (int k = 0; k < 12; ++k) {
      const Value& x = r[kValor1 + mes_ + 12 - k - 1];
      v << x;
      total += x.asDecimal();
    }
    v << (r[kValor1 + mes_ + 11].isNull() ? Value() : Value(total));
    (r[3].asInteger() < 30 ? pagina1_ : pagina2_).rows << v;
  }
  const char* nomes[] = {"cdsDP1", "cdsDP1b", "cdsDP2", "cdsDP2b"};
  for (int i = 0; i < 4; ++i) {
    fontes_[i] = std::make_unique<PacketSource>(i < 2 ? pagina1_ : pagina2_, QString::fromLatin1(nomes[i]));
    relatorio.setDataSource(QString::fromLatin1(nomes[i]), *fontes_[i]);
  }

  // The end of the run is when the preview closes.
  visualizaOriginal_ = visualiza;
  visualiza = [this](report::Report& r) {
    visualizaOriginal_(r);
    // The copy of a four-month period's last month.
    if (mes_ == 4 || mes_ == 8 || mes_ == 12) {
      QFile f(files::findEntry(pasta_, kCalculado));
      if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2.").arg(f.fileName(), f.errorString()));
      files::saveFile(files::findEntry(pasta_, QStringLiteral("LC101_DP%1.XML").arg(mes_, 2, 10, QLatin1Char('0'))),
                      f.readAll());
    }
  };
}

void Tdm_Anexo10::preencheCabecalho(const EmpresaRelatorio& e) {
  const int ano = e.exercicio.trimmed().toInt();
  for (const QString p : {QStringLiteral("p1"), QStringLiteral("p2")}) {
    relatorio.setText(p + QStringLiteral("Estado"), nomeDoEstado(e.estado));
    relatorio.setText(p + QStringLiteral("cli"), e.nome);
    relatorio.setText(p + QStringLiteral("muni"), QStringLiteral("MUNICIPIO: ") + e.cidade);
    relatorio.setText(p + QStringLiteral("peri"), periodoAnexo10(e.nome, mes_, ano));
  }
  for (const QString p : {QStringLiteral("T"), QStringLiteral("T2"), QStringLiteral("Ti"), QStringLiteral("Ti2")})
    for (int k = 0; k < 12; ++k) relatorio.setText(QStringLiteral("%1Mes%2").arg(p).arg(k), nomeDoMes24(mes_ + 12 - k));
  // Mayor, accountant, internal control.
  const int ordem[] = {1, 0, 2};
  for (int i = 0; i < 3; ++i) relatorio.setText(QStringLiteral("ppAssNome%1").arg(i), e.assinantes[size_t(ordem[i])].nome);
}

void Tdm_Anexo10::fecha() {
  if (visualizaOriginal_) {
    visualiza = visualizaOriginal_;
    visualizaOriginal_ = nullptr;
  }
  // The computed table lives only while the report is shown.
  if (!pasta_.isEmpty()) QFile::remove(files::findEntry(pasta_, kCalculado));
}

}  // namespace murav::reports::lc101
