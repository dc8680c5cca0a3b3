// What each chapter has to do, shown as the guide under its heading (French).
import type { GuideTexts } from '../../textTypes';

export const guides: GuideTexts = {
  call:
    'Un besoin vient ébranler la vie ordinaire du voyageur. Le lecteur doit comprendre ici ce qu’il a peur de perdre ou ce qu’il rêve d’atteindre. Ne nommez pas ce besoin, montrez-le : un manque, une nouvelle, une blessure.',
  guide:
    'Quelqu’un ou quelque chose montre la voie au voyageur : une personne, un livre, un souvenir. Le guide ne donne pas la réponse ; il aide le voyageur à entendre sa propre question.',
  threshold:
    'Le voyageur fait un choix sans retour et quitte le monde familier. Terminez le chapitre sur le bruit d’une porte qui se referme derrière lui.',
  trial:
    'La route devient rude ; chaque obstacle aiguise le besoin du voyageur. Ne le tirez pas d’affaire par une issue facile : faites-lui payer le prix.',
  awakening:
    'Le voyageur découvre quelque chose de neuf sur lui-même ou sur son besoin. Montrez cette prise de conscience par un geste ou une image, non par une explication.',
  reward:
    'Le voyageur trouve ce qu’il cherchait, mais rarement ce qu’il attendait. Écrivez la perte à côté du gain.',
  return:
    'Le voyageur rentre chez lui transformé. Reprenez un détail du premier chapitre et montrez sous quel jour il apparaît désormais.',
  ordinaryWorld:
    'Présentez le personnage principal dans la vie qui lui est familière : que veut-il, que lui manque-t-il ? Une seule scène qui le rende attachant suffit.',
  incitingIncident:
    'C’est ici que survient l’événement qui rompt l’équilibre du personnage principal. Après ce chapitre, plus rien ne peut rester comme avant.',
  risingObstacles:
    'Le personnage principal avance vers son but et les obstacles grandissent. Chaque scène doit laisser la situation un peu pire que la précédente.',
  midpoint:
    'L’histoire change de cap : un secret éclate, ou le personnage principal cesse de subir et passe à l’action. Le lecteur doit désormais savoir exactement ce qui est en jeu.',
  crisis:
    'Le moment où tout semble perdu. Le personnage principal affronte le choix le plus difficile et le fait ici.',
  climax:
    'Le conflit atteint son paroxysme. Le personnage principal affronte de face la force qui s’oppose à lui, avec tout ce qu’il a appris en chemin.',
  conclusion:
    'Refermez les questions restées ouvertes et montrez au lecteur ce qui a changé. N’ajoutez rien de nouveau ; revenez au point de départ et dites ce qui est différent désormais.',
  opening:
    'Éveillez la curiosité dès la première phrase. Le lecteur doit deviner aussitôt qui est où et en quête de quoi, ou quelle question le texte va poser.',
  rising:
    'Faites monter la tension pas à pas. Chaque scène doit apporter une information nouvelle ou un nouvel obstacle.',
  turningPoint:
    'Le moment qui fait bifurquer le personnage. Le lecteur doit sentir qu’il n’y a plus de retour possible.',
  conflict:
    'Des désirs contraires s’affrontent à découvert. Montrez ce que le personnage est prêt à perdre.',
  closing:
    'Choisissez la dernière image avec soin : c’est elle que le lecteur emportera. N’expliquez pas tout, et n’ayez pas peur de laisser une question ouverte.',
  title:
    'Écrivez le titre sur cette ligne et le texte en dessous. La première phrase doit happer le lecteur ; bâtissez le texte sur un seul instant ou une seule idée.',
  poem:
    'Écrivez le titre du poème sur cette ligne. Lisez chaque vers à voix haute et retranchez tout mot inutile.',
  thought:
    'Ouvrez l’idée principale par une observation concrète et développez-la pas à pas. Chaque paragraphe doit aller un pas plus loin que le précédent.',
  counterargument:
    'Formulez honnêtement l’objection la plus forte qu’on puisse opposer à votre réflexion. Puis répondez-y, ou montrez comment elle infléchit votre point de vue.',
  preface:
    'Dites au lecteur pourquoi ce livre a été écrit et à qui il s’adresse. Soyez bref : l’essentiel est dans le livre.',
  essay:
    'Chaque essai doit tenir debout tout seul, tout en répondant à la question commune du livre. Choisissez le titre en dernier.',
  firstMemories:
    'Racontez votre souvenir d’enfance le plus vif par les sens : une odeur, un son, une pièce. Regardez avec les yeux de cet enfant ; l’interprétation d’aujourd’hui attendra.',
  roads:
    'Racontez les chemins pris dans votre jeunesse, et ceux que vous n’avez pas pris. Montrez, scène après scène, les personnes et les choix qui vous ont façonné.',
  decision:
    'Ralentissez et écrivez l’instant qui a changé le cours de votre vie. Que saviez-vous ce jour-là, et qu’ignoriez-vous ?',
  lookingBack:
    'Regardez en arrière depuis aujourd’hui : qu’est-ce qui a changé, qu’est-ce qui est resté ? Ne faites pas la morale ; laissez le lecteur tirer ses propres conclusions.',
  introduction:
    'Posez la question du lecteur ou le sujet de l’ouvrage, et dites pourquoi il importe. À la fin du chapitre, le lecteur doit savoir ce que ce texte va lui apporter.',
  problem:
    'Décrivez le problème du lecteur avec ses propres mots. Montrez-en les causes, mais ne donnez pas encore la solution.',
  method:
    'Expliquez votre démarche étape par étape et dites pourquoi chaque étape est nécessaire. Dans un travail universitaire, donnez assez de détails pour qu’un autre puisse la reproduire.',
  practice:
    'Appliquez la méthode à un exemple réel. Ajoutez un exercice ou une liste de contrôle que le lecteur peut essayer tout de suite.',
  howToUse:
    'Présentez brièvement la structure du manuel, l’ordre des unités et les pictogrammes utilisés. Élève comme enseignant doivent comprendre en une page comment se servir du livre.',
  outcomes:
    'Énumérez ce que l’élève saura faire à la fin de l’unité, avec des verbes d’action. Chaque objectif doit pouvoir être évalué.',
  topic:
    'Exposez la leçon du connu vers l’inconnu, du simple vers le complexe. Utilisez des paragraphes courts, des définitions claires et des intertitres.',
  examples:
    'Donnez pour chaque notion un exemple corrigé et une activité que l’élève fera seul. Rattachez chaque activité à un objectif.',
  assessment:
    'Classez les questions qui évaluent les objectifs de la plus facile à la plus difficile. Sachez quel objectif chaque question mesure.',
  glossary:
    'Donnez les termes du livre par ordre alphabétique, chacun avec une définition d’une phrase.',
  answerKey:
    'Donnez les réponses aux questions d’évaluation, unité par unité. Pour les questions ouvertes, indiquez les points clés de la réponse attendue.',
  abstract:
    'Exposez l’objectif, la méthode, le résultat principal et la conclusion de l’étude en 150 à 250 mots. Rédigez le résumé en dernier.',
  framework:
    'Discutez les concepts et les travaux antérieurs sur lesquels repose l’étude. Montrez la lacune du domaine et la place que cette étude vient y occuper.',
  findings:
    'Présentez les résultats sans les interpréter, dans l’ordre des questions de recherche. Renvoyez dans le texte à chaque tableau et à chaque figure.',
  discussion:
    'Interprétez ce que signifient les résultats et comparez-les aux travaux antérieurs. Exposez honnêtement les limites de l’étude.',
  references:
    'Citez, complète et selon le style de citation choisi, chaque source mentionnée dans le texte. N’ajoutez rien que vous n’ayez cité.',
  chapter:
    'Donnez à ce chapitre une seule question. Posez-la d’emblée et terminez par un bref bilan.',
  appendices:
    'Placez ici les documents, les données brutes et les questionnaires qui alourdiraient le texte principal. Renvoyez à chaque annexe depuis le texte.',
  page:
    'Un instant et une phrase par double page. Gardez des mots courts ; ne répétez pas ce que l’image racontera.',
  scene:
    'Qui est là, où, et que veut-il ? Une scène doit se terminer sur un changement. Le dialogue doit montrer l’écart entre ce qu’un personnage dit et ce qu’il veut.',
};
