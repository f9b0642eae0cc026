// Texts of the program that no language file translates (the splash and About texts).
#include "app/ProgramTexts.h"

#include "lang/LanguageId.h"

TProgramTexts ProgramTextsFor(int languageId)
{
    if (languageId == 1046) {
        return {
            " Velmo é um software de distribuição livre.\n"
            " Informe erros e sugestões ao autor.\n"
            " Desenvolvido pela equipe do Velmo.",
            "Velmo 3.0\n"
            "Ambiente de desenvolvimento integrado para Fortran.\n\n"
            "Edite fontes em forma fixa ou livre com realce de sintaxe, agrupe-os em projetos e analise-os "
            "(ftnchek), compile-os (gfortran), execute-os e depure-os (gdb) com um só comando.\n\n"
            "Velmo é um software de distribuição livre: você pode copiá-lo e distribuí-lo à vontade.\n\n"
            "Créditos:\n"
            "Qt e QScintilla, a interface e o editor.\n"
            "Este software é baseado em parte no trabalho do Independent JPEG Group.\n"
            "Os compiladores, o analisador e o depurador pertencem aos seus autores.\n\n"
            "Informe erros e sugestões no sítio do projeto.",
        };
    }
    return {
        " Velmo is free distribution software.\n"
        " Please report bugs and suggestions to the author.\n"
        " Developed by the Velmo team.",
        "Velmo 3.0\n"
        "Integrated development environment for Fortran.\n\n"
        "Edit fixed-form or free-form sources with syntax highlighting, group them into projects, and analyse "
        "(ftnchek), compile (gfortran), run and debug (gdb) them with one command each.\n\n"
        "Velmo is free distribution software: you may copy and hand it on as you like.\n\n"
        "Credits:\n"
        "Qt and QScintilla, the windows and the editor.\n"
        "This software is based in part on the work of the Independent JPEG Group.\n"
        "The compilers, the analyser and the debugger belong to their authors.\n\n"
        "Please report bugs and suggestions on the project's web site.",
    };
}

const TProgramTexts& ProgramTexts()
{
    static const TProgramTexts texts = ProgramTextsFor(UserDefaultLanguageId());
    return texts;
}
