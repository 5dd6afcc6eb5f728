-- The statutory reports' and the exports' statements, for March 2024 (or the
-- first quarter), entity 1, until their screens land: a screen's statements are
-- removed when it lands, and from then on its own statements run where the tests
-- drive it.  Each statement ends at a line holding only ";".

-- TC-04: extra-budget balance accounts
select distinct condia.balco, condia.titco from condia inner join desdis on desdis.balco=condia.balco and desdis.extra='S' 
;
SELECT BALCO, TITCO, CAST(SUM(CREDI) AS NUMERIC(14,2)) AS CREDITO, CAST(SUM(DEBIT) AS NUMERIC(14,2)) AS DEBITO FROM CONDIA WHERE DATAE < '03/01/2024' GROUP BY BALCO, TITCO
;
-- TC-07: bank and cash ledger
SELECT O.CONTA, CAST(SUM(O.CREDI - O.DEBIT) AS NUMERIC(14,2)) AS SALDOANTERIOR FROM ORDCAI O WHERE O.DTLAN < '03/01/2024' GROUP BY O.CONTA
;
SELECT O.CONTA, CAST(Q.ORDPG AS INTEGER) AS ORDPG, D.RECUR, D.BANCO, B.NOME AS BANCONOME, O.REG, O.DTLAN, O.NOME, CAST('' AS VARCHAR(30)) AS NEMPG, F.NOME AS FORNECEDOR, O.DEBIT, O.CREDI, CAST(0 AS NUMERIC(15,2)) AS SALDOATUAL FROM ORDCAI O INNER JOIN DESCON D ON D.CONTA = O.CONTA INNER JOIN BANCOS B ON B.BANCO = D.BANCO INNER JOIN CHEQORD Q ON Q.CHEQORD = O.CHEQORD INNER JOIN ORDPAG P ON P.ORDPG = Q.ORDPG INNER JOIN DESFOR F ON F.CODIF = P.CODIF WHERE O.DTLAN BETWEEN '03/01/2024' AND '03/31/2024'
UNION
SELECT O.CONTA, 0, D.RECUR, D.BANCO, B.NOME, O.REG, O.DTLAN, O.NOME, CAST('' AS VARCHAR(30)), O.NOME, O.DEBIT, O.CREDI, 0 FROM ORDCAI O INNER JOIN DESCON D ON D.CONTA = O.CONTA INNER JOIN BANCOS B ON B.BANCO = D.BANCO INNER JOIN ORDCRE R ON R.ORDCRE = O.ORDCRE WHERE O.DTLAN BETWEEN '03/01/2024' AND '03/31/2024'
UNION
SELECT O.CONTA, 0, D.RECUR, D.BANCO, B.NOME, O.REG, O.DTLAN, O.NOME, CAST('' AS VARCHAR(30)), O.NOME, O.DEBIT, O.CREDI, 0 FROM ORDCAI O INNER JOIN DESCON D ON D.CONTA = O.CONTA INNER JOIN BANCOS B ON B.BANCO = D.BANCO WHERE O.NTRANSF IS NOT NULL AND O.DTLAN BETWEEN '03/01/2024' AND '03/31/2024'
order by 1, 6, 5
;
SELECT DP.NEMPG,VW.NUMSUB FROM VIEWVAPAG_ORDPG('03/01/2024','03/31/2024') VW INNER JOIN DESPES DP ON DP.PKEMP=VW.PKEMP WHERE VW.ORDPG=1
;
SELECT DESPES.DOCUM FROM VIEWVAPAG_ORDPG('03/01/2024','03/31/2024') VW INNER JOIN DESPES ON DESPES.PKEMP=VW.PKEMP  WHERE VW.ORDPG=1
;
-- TC-12 and TC-13: payments of the period
SELECT EXTRACT(DAY FROM VW.DTPAG) DIA, VW.NEMPG, DP.DATAE, DD.CATEC, DD.PROJATIV, DP.VENCI, VW.DTPAG, VW.CODIF, DF.NOME, VW.VAPAG, DP.SUBEM, DP.PROC, (SELECT FIRST 1 CONTA FROM CHEQORD WHERE CHEQORD.ORDPG=VW.ORDPG) AS CONTA FROM VIEWVAPAG_ORDPG('01.03.2024','31.03.2024') VW INNER JOIN DESPES DP ON DP.PKEMP = VW.PKEMP INNER JOIN DESDIS DD ON DD.FICHA = VW.FICHA INNER JOIN DESFOR DF ON DF.CODIF = VW.CODIF ORDER BY 1,2
;
select v.dtpag, v.vapag, o.produ, f.nome,v.ordpg,(select first 1(conta) from cheqord where cheqord.ordpg=v.ordpg) conta, (select first 1(cheqn) from cheqord where cheqord.ordpg=v.ordpg) cheqn from viewvapag_ordpg('01.03.2024','31.03.2024') v inner join ordpag o on o.ordpg = v.ordpg inner join desfor f on f.codif = o.codif order by 1,5,6
;
-- bank statement
select conta from descon where conta='12345'
;
select nome from bancos where banco='001'
;
SELECT A.*, C.AGENCIA  FROM EXTRATO('%','%','03/01/2024','03/31/2024','A','C','') A  INNER JOIN DESCON C ON A.CONTA = C.CONTA 
;
SELECT A.*, C.AGENCIA  FROM EXTRATO('12345','001','03/01/2024','03/31/2024','A','V','D') A  INNER JOIN DESCON C ON A.CONTA = C.CONTA WHERE C.BALCO NOT LIKE '3111%' 
;
-- TC-15: bank accounts and balances
select   bc.banco, bc.sigla, oc.conta, dc.recur, (sum(oc.credi)-sum(oc.debit)) Total from ordcai oc inner join descon dc on oc.conta = dc.conta inner join bancos bc on bc.banco = dc.banco where oc.dtlan <= '31.03.2024'  and dc.empresa = 1 group by bc.banco, bc.sigla, oc.conta, dc.recur
;
select (sum(oc.credi)-sum(oc.debit)) Total from ordcai oc inner join descon dc on dc.conta = oc.conta where oc.dtlan <= '31.03.2024' 
;
-- TC-17: extra-budget revenue
SELECT BALCO, TITCO, COALESCE(EMPRESA, 0) AS EMPRESA, CAST(SUM(DEBIT) AS NUMERIC(14,2)) AS DEBITO, CAST(SUM(CREDI) AS NUMERIC(14,2)) AS CREDITO FROM CONDIA WHERE DATAE < '01.03.2024' GROUP BY BALCO, TITCO, COALESCE(EMPRESA, 0)
;
select balco, titco, coalesce(empresa, 0) as empresa, cast(sum(credi)as numeric(14,2)) as inscricao, cast(sum(debit)as numeric(14,2)) as baixa from condia where  datae between '01.03.2024' and '31.03.2024' group by balco, titco, coalesce(empresa, 0)
;
select distinct balco, titco, coalesce(empresa, 0) as empresa  from condia where (balco like '313%' or balco like '321%' or balco like '322%' or balco like '323%' or balco like '324%')
;
-- TC-16: additional credits
select paramorc.lei, paramorc.dtlei, desald.decreto, extract(month from desald.dtlan) as Mes, desald.ie, desald.valor, desald.ficha, desdis.dotac, desald.dtlan from paramorc, desald left join desdis on desald.ficha=desdis.ficha where extract(month from desald.dtlan)<=3   and desald.valor>0 order by 4, 2
;
-- LICON: entity and group look-ups, sent bids and contracts, release
select empresa, nome, codaudesp, TIPO from TABEMPRESA where empresa = '1' 
;
select GRUPO, DESCRICAO  from TABEMPGRUPO where GRUPO = '1' 
;
select NOME, REPLACE(REPLACE(REPLACE(CGC,'.',''),'-',''),'/','') CNPJ from TABEMPRESA where empresa = '1' 
;
select distinct z.NLICITACAO, a.NUMPRO AS NR_LICITACAO, a.ANO AS ANO_LICITACAO, SUBSTRING(a.PROCLIC FROM 1 FOR 6) AS NR_PROCESSO, '20' || SUBSTRING(a.PROCLIC FROM 8 FOR 2) AS ANO_PROCESSO, m.DESCMOD AS MODALIDADE, a.DATAE, a.DISCR AS OBJETO, COALESCE(a.ESPECIETCE, '1') AS NATUREZA from CADLIC a inner join CADLICITACAO z on z.NUMLIC = a.NUMLIC inner join MODLICANO ma on ma.ANOMOD = a.ANOMOD and ma.CODMOD = a.CODMOD inner join MODLIC m on m.CODMOD = ma.CODMOD where a.DATAE <= '31.03.2024' and a.COMP = '3' and (z.ENVIOU_TCE is null or z.ENVIOU_TCE <> 'S') AND a.EMPRESA = '1' order by 3, 2, 1
;
 update CADLICITACAO a set a.CADLIC = 'S', a.ENVIOU_TCE = 'S', a.DTENVIO_TCE = '31.03.2024'  where a.DTENVIO_TCE is null and (a.ENVIOU_TCE is null or a.ENVIOU_TCE <> 'S') and exists (select 1 from CADLIC l where l.NUMLIC = a.NUMLIC and l.DATAE <= '31.03.2024' and l.COMP = '3') AND a.EMPRESA = '1' 
;
 update CONTRATOS a set a.ENVIOU_TCE = 'S', a.DTENVIO_TCE = '31.03.2024'  where (a.DTASSI <= '31.03.2024') and a.DTENVIO_TCE is null and (a.ENVIOU_TCE is null or a.ENVIOU_TCE <> 'S') and exists (select 1 from CADLICITACAO x inner join CADLIC z on z.NUMLIC = x.NUMLIC where x.NLICITACAO = a.NUMLIC and z.LIBERACOMPRA = 'S') AND a.EMPRESA = '1' 
;
SELECT A.NLICITACAO, A.ENVIOU_TCE, A.DTENVIO_TCE, SUBSTRING(L.PROCLIC FROM 8 FOR 2) AS ANO, SUBSTRING(L.PROCLIC FROM 1 FOR 6) AS NUMERO, L.NUMLIC, L.PROCESSO, L.PROCESSO_ANO, L.EMPRESA, L.PROCLIC, L.LICIT, L.NUMPRO, L.DISCR, L.DTREAL, L.HORREAL, L.DATAE, L.HORABE, L.DTENC, L.HORENC, L.COMP, L.CONTROLE_ATA_RP, L.ARTIGO_INCISO, L.NOME_ORGAO_CARONA_RP, L.DTAUTORIZA_CARONA_RP, L.LIBERACOMPRA, L.REGISTROPRECO, L.CHAMADAPUB, L.CARONA, L.MODLIC, CAST(L.NUMPRO AS VARCHAR(60)) AS CODTCE, (SELECT FIRST 1 R.DTPRAZO FROM REGPRECO R WHERE R.NUMLIC = L.NUMLIC AND R.ULTIMA = 'S') AS DTPRAZO, A.CADLIC, COALESCE(L.VALOR, 0) AS VALORCOT, COALESCE(L.VALOR1, 0) AS VALORLIC FROM CADLICITACAO A INNER JOIN CADLIC L ON L.NUMLIC = A.NUMLIC WHERE (A.ENVIOU_TCE = 'S')  AND A.EMPRESA = '1' ORDER BY 4 DESC, 5 DESC
;
 select CODIGO, DTENVIO_TCE, ENVIOU_TCE, PROCLIC, VALCON, EMPENHADO, EMPENHADOANT, LIQUIDADO, LIQUIDADOANT, ADITADO, SALDOEMPENHAR, SALDOLIQUIDAR, OBJETO  from CONTRATOS  where (ENVIOU_TCE = 'S')  AND CONTRATOS.EMPRESA = '1'  order by 1
;
UPDATE CADLIC SET ENVIOTCE = NULL, DTENVIO_TCE = NULL WHERE NUMLIC = 1
;
SELECT a.CODIGO, x.NLICITACAO, z.NUMPRO, z.ANO, c.LOTELIC, c.ITEM, c.DESCR, c.QTD, c.UND, c.VLUNIT FROM CONTRATOS a inner join CADLICITACAO x on x.NLICITACAO = a.NUMLIC inner join CADLIC z on z.NUMLIC = x.NUMLIC left join CONTRATOSITEMLICIT c on c.CONTRATO = a.CODIGO WHERE c.LOTELIC is not null and a.DTASSI <= '31.03.2024' and z.LIBERACOMPRA = 'S' and (a.ENVIOU_TCE is null or a.ENVIOU_TCE <> 'S') AND a.EMPRESA = '1' ORDER BY 4, 3, 1
;
-- expense spreadsheet
SELECT D.FICHA, D.CODLO, D.CFPRO, D.CATEC, D.FUNCAO, D.SUBFUNCAO, D.ORGAO, D.UNIDADE, D.PROGRAMA, D.PROJATIV, D.ACAO, D.FONGRUPO, D.DOTAC, D.CREDITO, D.CATEGORIA, D.GRUPO, D.MODALIDADE, D.ELEMENTO, D.DESDOBRO, D.VINGRUPO, D.VINCODIGO, P.PKEMP, P.NEMPG, P.DATAE, P.VADEM, P.TPEM, P.PRODU, P.PROCLIC, P.CODLO_ANT, P.CFPRO_ANT, P.CATEC_ANT FROM DESDIS D INNER JOIN DESPES P ON P.FICHA = D.FICHA WHERE D.EMPRESA = 1 AND D.EXTRA = 'N' AND P.DATAE BETWEEN '01.01.2024' AND '31.03.2024'
;
-- COP file
SELECT  nome, cgc,  CASE tipo    WHEN 1 THEN 1    WHEN 4 THEN 2    WHEN 6 THEN 3    WHEN 5 THEN 4    WHEN 2 THEN 5    WHEN 8 THEN 6  END AS tipo  FROM TABEMPRESA WHERE EMPRESA = 1
;
SELECT DISTINCT   R.FICHA,   SUBSTRING(COALESCE(A.N6,'') FROM 1 FOR 10) AS "CODRE",   N.NOMRE,   R.FONGRUPO,   SUM(A.ORCADA_INICIAL) AS "PREVISAO",   SUM(A.MES) AS "ARRECADADO",   CAST('1' AS VARCHAR(1)) AS "TIPO" FROM RECEITA_NIVEL('01.01.2024','31.03.2024') A  INNER JOIN RECDIS R ON R.FICHA = A.FICHA INNER JOIN RECTAB N ON N.CODRE = R.CODRE WHERE A.N6 <> '' AND R.EMPRESA = 1 GROUP BY 1, 2, 3, 4
;
SELECT DISTINCT D.FICHA, D.ORGAO, D.ORGAO||D.UNIDADE AS UNIDADE, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.ACAO, D.CATEC, D.FONGRUPO, D.DOTAC, T.NOME, CASE P.TIPO WHEN 1 THEN 1 WHEN 2 THEN 2 WHEN 3 THEN 0 WHEN 4 THEN 0 END AS TIPO_ACAO, CASE WHEN D.DOTAC > 0 THEN '1' WHEN D.DOTAC = 0 AND (D.CREDITO IS NULL OR D.CREDITO = 'ES') THEN '2' WHEN D.CREDITO = 'EX' THEN '3' END AS TIPO_DESPESA, (SELECT COALESCE(SUM(X.VALOR), 0) FROM DESALD X WHERE X.FICHA = D.FICHA AND X.VALOR >= 0 AND X.DTLAN BETWEEN '01.01.2024' AND '31.03.2024') AS SUPLEMENTADO, (SELECT COALESCE(SUM(L.VADEM), 0) FROM VIEWLIQ L INNER JOIN DESPES E ON E.PKEMP = L.PKEMP WHERE E.FICHA = D.FICHA AND L.VADEM >= 0 AND L.DATAE BETWEEN '01.01.2024' AND '31.03.2024') AS LIQUIDADO, (SELECT COALESCE(SUM(R.VALOR), 0) FROM RATEIO_PAGAMENTO R INNER JOIN DESPES E ON E.PKEMP = R.PKEMP WHERE E.FICHA = D.FICHA AND R.VALOR >= 0 AND R.DTLAN BETWEEN '01.01.2024' AND '31.03.2024') AS PAGO, (SELECT COALESCE(SUM(S.VADEM), 0) FROM DESSUB S INNER JOIN DESPES E ON E.PKEMP = S.PKEMP WHERE E.FICHA = D.FICHA AND S.VADEM >= 0 AND S.DATAE BETWEEN '01.01.2024' AND '31.03.2024') AS RETIDO FROM DESDIS D INNER JOIN TABCATEC T ON T.CATEGORIA = D.CATEGORIA AND T.GRUPO = D.GRUPO AND T.MODALIDADE = D.MODALIDADE AND T.ELEMENTO = D.ELEMENTO AND T.DESDOBRO = D.DESDOBRO INNER JOIN TABPROJATIV P ON P.PROJATIV = D.PROJATIV WHERE D.EMPRESA = 1 AND D.EXTRA = 'N'
;
SELECT DISTINCT D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.CATEC, SUM((SELECT COALESCE(SUM(P.VADEM), 0) FROM DESPES P INNER JOIN DESDIS X ON X.FICHA = P.FICHA INNER JOIN VINCODIGO V ON V.VINGRUPO = X.VINGRUPO AND V.VINCODIGO = X.VINCODIGO WHERE P.FICHA = D.FICHA AND V.TIPO = 'R' AND P.DATAE BETWEEN '01.01.2024' AND '31.03.2024')) AS EMPENHADO_ORD FROM DESDIS D WHERE D.EMPRESA = 1 AND D.EXTRA = 'N' GROUP BY D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.CATEC
;
SELECT DISTINCT BALCO, TITCO, D_C, CASE WHEN SUBSTRING(BALCO FROM 5 FOR 2) = '00' THEN 'S' ELSE 'A' END AS NIVEL, CASE SUBSTRING(BALCO FROM 1 FOR 1) WHEN '1' THEN 'O' WHEN '2' THEN 'F' WHEN '3' THEN 'P' WHEN '4' THEN 'C' END AS SISTEMA FROM (SELECT P.BALCO, P.TITCO, P.D_C FROM CONPLA_DORV P LEFT JOIN CONDIA C ON C.BALCO = P.BALCO AND C.EMPRESA = P.EMPRESA LEFT JOIN CONPLA_FUNCAO F ON F.BALCO = P.BALCO WHERE P.BALCO IS NOT NULL AND P.DT_INSERIR BETWEEN '01.01.2024' AND '31.03.2024' AND P.EMPRESA = 1)
;
SELECT C.BALCO, C.TITCO, C.EMPRESA, SUM(C.DEBIT) AS "DEBIT", SUM(C.CREDI) AS "CREDI" FROM CONDIA C WHERE     (C.EMPRESA = 1) AND C.BALCO IS NOT NULL AND C.DATAE BETWEEN '01.01.2024' AND '31.03.2024' GROUP BY 1, 2, 3 ORDER BY 1
;
SELECT T.ORGAO, O.NOME AS "NORCAO", (T.ORGAO||T.UNIDADE) AS "UNIDADE", T.NOME AS "NUNIDADE" FROM TABUNIDADE T INNER JOIN TABORGAO O ON O.PODER = T.PODER AND O.ORGAO = T.ORGAO WHERE NOT T.PODER LIKE '9%' ORDER BY 1, 3
;
SELECT T.PROJATIV, T.NOME, T.INDICADOR,  CASE T.TIPO    WHEN 1 THEN 1    WHEN 2 THEN 2    WHEN 3 THEN 0    WHEN 4 THEN 0  END AS "TIPO" FROM TABPROJATIV T
;
SELECT T.PROGRAMA, T.NOME, T.OBJETIVO FROM TABPROGRAMA T
;
SELECT T.FONGRUPO, T.FONGRUPODESC FROM FONGRUPO T
;
SELECT (SELECT COALESCE(SUM(R.TOTOR), 0) FROM RECDIS R WHERE R.EXTRA = 'N') AS TOTOR, COALESCE(SUM(P.VMARCO), 0) - (SELECT COALESCE(SUM(E.VAREC), 0) FROM RECEIT E WHERE EXTRACT(MONTH FROM E.DTLAN) = 3 AND E.DTLAN <= '31.03.2024') AS VMARCO FROM PREREC P
;
SELECT     EXTRACT(MONTH FROM R.DTLAN) AS "MES",     COALESCE(SUM(R.VALOR),0) AS "VALOR" FROM RATEIO_PAGAMENTO R INNER JOIN DESPES E ON E.PKEMP = R.PKEMP INNER JOIN DESDIS D ON D.FICHA = E.FICHA WHERE     (D.BALCO LIKE '3211%') AND (R.DTLAN >= '01.01.2024') AND (R.DTLAN <= '31.03.2024') GROUP BY 1
;
-- rules engine: what it reads of the accounting database
select * from tabcatec_sub where catecsub = '3.3.90.30.01' and valido = 'S' and importado = 'N' 
;
select first 1 a.empresa from tabempresa a where coalesce(a.abertura_diario, 'S') = 'S'  and (cast(a.data_ext as date) >= '01.01.2024' or a.data_ext is null) and (cast(a.data_inicio as date) <= '01.01.2024' or a.data_inicio is null) and a.empresa = 1
;
select first 1 a.reg from ordcai a inner join descon_detalhe b on b.conta = a.conta and b.contad = a.contad inner join descon c on c.conta = a.conta where a.dtlan > '01.01.2024'  and c.empresa = 1 and (cast(a.debit as numeric(14,2)) > 0  or cast(a.credi as numeric(14,2)) > 0) and extract(month from a.dtlan) = '03'
;
select first 1 a.pkemp from despes a inner join desdis b on b.ficha = a.ficha where b.extra = 'N' and cast(a.vadem as numeric(14,2)) > 0 and extract(month from a.datae) = '03'  and b.empresa = 1
;
select first 1 v.pkemp from viewliq v inner join despes a on a.pkemp = v.pkemp inner join desdis b on b.ficha = a.ficha where b.extra = 'N' and cast(v.vadem as numeric(14,2)) > 0 and extract(month from v.datae) = '03'  and b.empresa = 1
;
select first 1 a.nlanc from desald a inner join desdis b on b.ficha = a.ficha where b.extra = 'N' and cast(a.valor as numeric(14,2)) > 0 and extract(month from a.dtlan) = '03'  and b.empresa = 1
;
select first 1 a.nlanc from recalp a inner join recdis b on b.ficha = a.ficha where b.extra = 'N' and cast(a.valor as numeric(14,2)) > 0 and extract(month from a.dtlan) = '03'  and b.empresa = 1
;
