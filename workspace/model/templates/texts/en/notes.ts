// The notes a template (or a sample work, under "sample:" and its id) adds beside the manuscript (English).

export const notes = {
  "roman-yedi-merhale": {
    wayfarer: {
      name: "The wayfarer",
      text: "Name, age, where they live. What is their need, what do they fear losing? Write the one detail that introduces them in the first chapter.",
    },
    need: {
      name: "The need",
      text: "The one sentence that drives the book. What does the wayfarer finally do with it? Note here the new shape the need takes at each stage.",
    },
    characters: {
      name: "Characters",
      text: "The guide, the companions and those who stand in the way. For each: what they want, what they give and take from the wayfarer, how they speak.",
    },
    places: {
      name: "Places",
      text: "The hearth (where it begins), the road and the destination. For each, write a smell, a sound and a colour; readers remember places through the senses.",
    },
    symbols: {
      name: "Symbols",
      text: "Objects and images that recur along the journey, and what they mean: a key, a road, a hearth fire. Which symbol does the wayfarer carry, and what has it become on the return?",
    },
    timeline: {
      name: "Timeline",
      text: "The order of events, their dates and how long each lasts. Update after every chapter to stay consistent.",
    },
  },
  "roman-uc-perde": {
    characters: {
      name: "Characters",
      text: "For each character: what they want, why, and what stands in the way. Note how they speak more than how they look.",
    },
    places: {
      name: "Places",
      text: "The places of the story and one memorable detail for each.",
    },
  },
  "ders-kitabi": {
    student: {
      name: "The student",
      text: "Who will read the book? Age, grade, what they already know. Write every unit with this student in mind.",
    },
    curriculum: {
      name: "Curriculum",
      text: "The programme and outcomes the book covers. Mark here which unit covers which outcome.",
    },
    terms: {
      name: "Terms",
      text: "Add terms for the glossary here as you write; keep each definition to one sentence.",
    },
    pictures: {
      name: "Pictures",
      text: "A list of the pictures, diagrams and tables needed: which page, what they show, where they come from.",
    },
  },
  rehber: {
    reader: {
      name: "The reader",
      text: "Who picks up this book, and with what problem? Describe one day of theirs in a paragraph.",
    },
    examples: {
      name: "Examples and stories",
      text: "Real examples, short stories and quotes that bring the method to life. Note which chapter each belongs to.",
    },
    sources: {
      name: "Sources",
      text: "The books, studies and people you rely on. Write the full reference from the start.",
    },
  },
  makale: {
    question: {
      name: "Research question",
      text: "The single question the article answers, and the hypothesis. Return to it while writing every section.",
    },
    reading: {
      name: "Reading notes",
      text: "For every source: reference, main claim, how it relates to your work, and quotes with page numbers.",
    },
    data: {
      name: "Data and method",
      text: "Where the data came from, how it was collected and analysed. Enough detail to be repeated.",
    },
    journal: {
      name: "Journal and format",
      text: "Target journal, word limit, citation style and deadline.",
    },
  },
  "sample:bavul": {
    characters: {
      name: "Characters",
      text: "For each character: what they want, what they hide, how they speak.",
    },
    places: {
      name: "Places",
      text: "The places of the story and one detail that stays in mind: a smell, a sound, an object.",
    },
    symbols: {
      name: "Symbols",
      text: "Objects that recur in the story and what they carry. What does the suitcase hold?",
    },
  },
  "sample:mercedes": {
    characters: {
      name: "Characters",
      text: "For each character: what is their dream, and what do they give up to reach it?",
    },
    places: {
      name: "Places",
      text: "The neighbourhood, the workplace, the road. Write what each place makes the character feel.",
    },
    timeline: {
      name: "Timeline",
      text: "The order of events from childhood to today and the years between them.",
    },
  },
  novella: {
    characters: {
      name: "Characters",
      text: "Few characters in short fiction: what is each one's single job in the story?",
    },
  },
};
