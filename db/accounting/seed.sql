/* The rows a fresh installation needs before the program can start: the
   structure-script number, the one company row and its entity. The town is the
   demo's invented one (db/README.md): its tax id has the order number 0000 that no
   registration has, its IBGE code is outside the state's numbering. */

INSERT INTO VERSAO (NROSCRIPT) VALUES (15400);

INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP, CGC)
VALUES (1, 'PREFEITURA MUNICIPAL DE SÃO TIBÚRCIO DO SERTÃO', 1, 201001, '12.784.309/0000-18');

INSERT INTO CADCLI (EMPRESA, CLNT1, CLNT2, MEXER, EST, CGC, CID, ENDERE,
                    CONTROLE_RESERVA, SEMXML, CICLO_PPA, PCASP, CIDADE_IBGE, FORMATO_EMP)
VALUES (1, 'PREFEITURA MUNICIPAL DE SÃO TIBÚRCIO DO SERTÃO', 'ESTADO DA PARAÍBA', '2024', 'PB',
        '12.784.309/0000-18', 'SÃO TIBÚRCIO DO SERTÃO', 'PRAÇA DA MATRIZ, 50',
        'S', 'N', 2022, 'S', '2599900', 'P');

COMMIT;
