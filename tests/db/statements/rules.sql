-- What the chart-of-accounts rules engine reads from the rules database (state
-- PB, fiscal year 2024), until the screens that use it land: a statement is removed
-- once the program's own runs on a rules database where the tests drive the program.
-- Each statement ends at a line holding only ";".

select exerc_inicial from ESTADOS_PCASP where uf = 'PB'
;
select categoria c, grupo g, modalidade m, elemento e, desdobro d, tipo from tabcatec where uf = 'ZZ' and ano = '2024' 
;
select * from TABCATEC where CATEC = '3390300100' and uf = 'PB' and ano = '2024' 
;
select * from tabreceita where codre = '11125001' and uf = 'PB' and ano = '2024' 
;
select CATEC,DESCRICAO,TIPO FROM TABCATEC WHERE UF = 'ZZ' AND ANO = '2024' 
;
select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' AND ANO='2023' AND UF = 'PB' ORDER BY GRUPO
;
select codigo,dados from arq_aux where nomearq = 'LEIAUTE_MSC.TXT'
;
