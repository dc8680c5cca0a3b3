// The notes a template (or a sample work, under "sample:" and its id) adds beside the manuscript (German).
import type { NoteTexts } from '../../textTypes';

export const notes: NoteTexts = {
  'roman-yedi-merhale': {
    wayfarer: {
      name: 'Der Reisende',
      text: 'Name, Alter, Wohnort. Was ist sein Bedürfnis, was fürchtet er zu verlieren? Schreib das eine Detail auf, mit dem er im ersten Kapitel eingeführt wird.',
    },
    need: {
      name: 'Das Bedürfnis',
      text: 'Der eine Satz, der das Buch antreibt. Was macht der Reisende am Ende damit? Notiere hier, welche neue Gestalt das Bedürfnis in jeder Station annimmt.',
    },
    characters: {
      name: 'Figuren',
      text: 'Der Wegweiser, die Gefährten und alle, die sich in den Weg stellen. Für jede Figur: Was will sie, was gibt sie dem Reisenden, was nimmt sie ihm, wie spricht sie?',
    },
    places: {
      name: 'Schauplätze',
      text: 'Der heimische Herd (wo alles beginnt), der Weg und das Ziel. Schreib zu jedem Ort einen Geruch, ein Geräusch und eine Farbe auf; Leser erinnern sich an Orte über die Sinne.',
    },
    symbols: {
      name: 'Symbole',
      text: 'Gegenstände und Bilder, die auf der Reise wiederkehren, und ihre Bedeutung: ein Schlüssel, ein Weg, das Feuer im Herd. Welches Symbol trägt der Reisende bei sich, und was ist bei der Heimkehr daraus geworden?',
    },
    timeline: {
      name: 'Zeitleiste',
      text: 'Die Reihenfolge der Ereignisse, ihre Daten und wie lange jedes dauert. Nach jedem Kapitel ergänzen, damit alles stimmig bleibt.',
    },
  },
  'roman-uc-perde': {
    characters: {
      name: 'Figuren',
      text: 'Für jede Figur: Was will sie, warum, und was steht ihr im Weg? Notiere eher, wie sie spricht, als wie sie aussieht.',
    },
    places: {
      name: 'Schauplätze',
      text: 'Die Orte der Geschichte und zu jedem ein Detail, das im Gedächtnis bleibt.',
    },
  },
  'ders-kitabi': {
    student: {
      name: 'Die Lernenden',
      text: 'Wer wird das Buch lesen? Alter, Klassenstufe, Vorwissen. Schreib jede Einheit mit diesen Lernenden vor Augen.',
    },
    curriculum: {
      name: 'Lehrplan',
      text: 'Der Lehrplan und die Lernziele, die das Buch abdeckt. Vermerke hier, welche Einheit welches Lernziel abdeckt.',
    },
    terms: {
      name: 'Fachbegriffe',
      text: 'Trag die Begriffe für das Glossar hier ein, sobald sie beim Schreiben auftauchen; jede Definition in einem Satz.',
    },
    pictures: {
      name: 'Abbildungen',
      text: 'Eine Liste der nötigen Bilder, Schaubilder und Tabellen: auf welcher Seite, was sie zeigen, woher sie stammen.',
    },
  },
  rehber: {
    reader: {
      name: 'Die Leser',
      text: 'Wer greift zu diesem Buch, und mit welchem Problem? Beschreib einen Tag dieser Person in einem Absatz.',
    },
    examples: {
      name: 'Beispiele und Geschichten',
      text: 'Echte Beispiele, kurze Geschichten und Zitate, die die Methode lebendig machen. Notiere, in welches Kapitel jedes gehört.',
    },
    sources: {
      name: 'Quellen',
      text: 'Die Bücher, Studien und Menschen, auf die du dich stützt. Schreib die vollständige Quellenangabe von Anfang an auf.',
    },
  },
  makale: {
    question: {
      name: 'Forschungsfrage',
      text: 'Die eine Frage, die der Artikel beantwortet, und die Hypothese. Kehr beim Schreiben jedes Abschnitts zu ihr zurück.',
    },
    reading: {
      name: 'Lesenotizen',
      text: 'Zu jeder Quelle: bibliografische Angabe, Kernaussage, Bezug zu deiner Arbeit und Zitate mit Seitenzahl.',
    },
    data: {
      name: 'Daten und Methode',
      text: 'Woher stammen die Daten, wie wurden sie erhoben, mit welchen Werkzeugen ausgewertet? So genau, dass man es wiederholen kann.',
    },
    journal: {
      name: 'Zeitschrift und Form',
      text: 'Zielzeitschrift, Wortgrenze, Zitierstil und Abgabetermin.',
    },
  },
  'sample:bavul': {
    characters: {
      name: 'Figuren',
      text: 'Für jede Figur der Erzählung: Was will sie, was verbirgt sie, wie spricht sie?',
    },
    places: {
      name: 'Schauplätze',
      text: 'Die Orte der Erzählung und zu jedem ein Detail, das hängen bleibt: ein Geruch, ein Geräusch, ein Gegenstand.',
    },
    symbols: {
      name: 'Symbole',
      text: 'Gegenstände, die in der Erzählung wiederkehren, und was sie tragen. Was liegt im Koffer?',
    },
  },
  'sample:mercedes': {
    characters: {
      name: 'Figuren',
      text: 'Für jede Figur der Erzählung: Was ist ihr Traum, und was gibt sie auf, um ihn zu erreichen?',
    },
    places: {
      name: 'Schauplätze',
      text: 'Das Viertel, die Werkstatt, die Straße. Schreib auf, was jeder Ort in der Figur auslöst.',
    },
    timeline: {
      name: 'Zeitleiste',
      text: 'Die Reihenfolge der Ereignisse von der Kindheit bis heute und die Jahre dazwischen.',
    },
  },
  novella: {
    characters: {
      name: 'Figuren',
      text: 'Wenige Figuren in kurzer Prosa: Welche eine Aufgabe hat jede von ihnen in der Geschichte?',
    },
  },
};
