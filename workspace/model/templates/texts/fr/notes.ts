// The notes a template (or a sample work, under "sample:" and its id) adds beside the manuscript (French).
import type { NoteTexts } from '../../textTypes';

export const notes: NoteTexts = {
  'roman-yedi-merhale': {
    wayfarer: {
      name: 'Le voyageur',
      text: 'Nom, âge, lieu de vie. Quel est son besoin, que craint-il de perdre ? Notez le détail unique qui le présentera dans le premier chapitre.',
    },
    need: {
      name: 'Le besoin',
      text: 'La phrase qui fait avancer tout le livre. Qu’en fait finalement le voyageur ? Notez ici la forme nouvelle que prend le besoin à chaque étape.',
    },
    characters: {
      name: 'Personnages',
      text: 'Le guide, les compagnons de route et ceux qui barrent le chemin. Pour chacun : que veut-il, que donne-t-il au voyageur, que lui prend-il, comment parle-t-il ?',
    },
    places: {
      name: 'Lieux',
      text: 'Le foyer (là où tout commence), la route et la destination. Pour chaque lieu, notez une odeur, un son et une couleur : le lecteur se souvient des lieux par les sens.',
    },
    symbols: {
      name: 'Symboles',
      text: 'Les objets et les images qui reviennent au fil du voyage, et leur sens : une clé, une route, le feu du foyer. Quel symbole le voyageur emporte-t-il, et qu’est-il devenu au retour ?',
    },
    timeline: {
      name: 'Chronologie',
      text: 'L’ordre des événements, leurs dates et leur durée. Mettez-la à jour après chaque chapitre pour rester cohérent.',
    },
  },
  'roman-uc-perde': {
    characters: {
      name: 'Personnages',
      text: 'Pour chaque personnage : que veut-il, pourquoi, et qu’est-ce qui lui barre la route ? Notez sa façon de parler plutôt que son apparence.',
    },
    places: {
      name: 'Lieux',
      text: 'Les lieux de l’histoire, et pour chacun un détail qui reste en mémoire.',
    },
  },
  'ders-kitabi': {
    student: {
      name: 'L’élève',
      text: 'Qui lira ce livre ? Âge, classe, ce qu’il sait déjà du sujet. Écrivez chaque unité en pensant à cet élève.',
    },
    curriculum: {
      name: 'Programme',
      text: 'Le programme et les objectifs que couvre le livre. Indiquez ici quelle unité couvre quel objectif.',
    },
    terms: {
      name: 'Termes',
      text: 'Ajoutez ici les termes du glossaire au fil de l’écriture ; une phrase par définition.',
    },
    pictures: {
      name: 'Illustrations',
      text: 'La liste des images, schémas et tableaux nécessaires : à quelle page, ce qu’ils montrent, d’où ils viennent.',
    },
  },
  rehber: {
    reader: {
      name: 'Le lecteur',
      text: 'Qui prend ce livre en main, et avec quel problème ? Décrivez une de ses journées en un paragraphe.',
    },
    examples: {
      name: 'Exemples et histoires',
      text: 'Des exemples réels, de courtes histoires et des citations qui donnent vie à la méthode. Notez à quel chapitre chacun appartient.',
    },
    sources: {
      name: 'Sources',
      text: 'Les livres, les études et les personnes sur lesquels vous vous appuyez. Notez la référence complète dès le départ.',
    },
  },
  makale: {
    question: {
      name: 'Question de recherche',
      text: 'L’unique question à laquelle répond l’article, et l’hypothèse. Revenez-y en rédigeant chaque section.',
    },
    reading: {
      name: 'Notes de lecture',
      text: 'Pour chaque source : référence, thèse principale, lien avec votre travail et citations avec numéro de page.',
    },
    data: {
      name: 'Données et méthode',
      text: 'D’où viennent les données, comment ont-elles été recueillies et analysées ? Assez de détails pour que l’on puisse reproduire l’étude.',
    },
    journal: {
      name: 'Revue et format',
      text: 'Revue visée, nombre de mots maximal, style de citation et date limite.',
    },
  },
  'sample:bavul': {
    characters: {
      name: 'Personnages',
      text: 'Pour chaque personnage de la nouvelle : que veut-il, que cache-t-il, comment parle-t-il ?',
    },
    places: {
      name: 'Lieux',
      text: 'Les lieux de la nouvelle, et pour chacun un détail qui reste en tête : une odeur, un son, un objet.',
    },
    symbols: {
      name: 'Symboles',
      text: 'Les objets qui reviennent dans la nouvelle et ce qu’ils portent. Que contient la valise ?',
    },
  },
  'sample:mercedes': {
    characters: {
      name: 'Personnages',
      text: 'Pour chaque personnage de la nouvelle : quel est son rêve, et à quoi renonce-t-il pour l’atteindre ?',
    },
    places: {
      name: 'Lieux',
      text: 'Le quartier, l’atelier, la route. Écrivez ce que chaque lieu fait ressentir au personnage.',
    },
    timeline: {
      name: 'Chronologie',
      text: 'L’ordre des événements de l’enfance à aujourd’hui, et les années qui les séparent.',
    },
  },
  novella: {
    characters: {
      name: 'Personnages',
      text: 'Peu de personnages dans un récit bref : quelle est l’unique fonction de chacun dans l’histoire ?',
    },
  },
};
