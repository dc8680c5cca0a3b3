// What each chapter has to do, shown as the guide under its heading (English).

export const guides = {
  call:
    "The wayfarer's ordinary life is shaken by a need. Here the reader should grasp what they fear losing or long to reach. Do not state the need; show it: a lack, a piece of news, a wound.",
  guide:
    "Someone or something appears to show the wayfarer the way: a person, a book, a memory. The guide does not hand over the answer; it helps the wayfarer hear their own question.",
  threshold:
    "The wayfarer makes a choice there is no going back from and leaves the familiar world. End the chapter with the sound of a door closing behind them.",
  trial:
    "The road grows hard; every obstacle sharpens the wayfarer's need. Do not rescue them with an easy way out; make them pay a price.",
  awakening:
    "The wayfarer sees something new about themselves or their need. Show the realisation through an action or an image, not an explanation.",
  reward:
    "The wayfarer finds what they were looking for, though rarely what they expected. Write the loss beside the gain.",
  return:
    "The wayfarer comes home changed. Bring back a detail from the first chapter and show how it looks now.",
  ordinaryWorld:
    "Introduce the protagonist in the life they are used to: what do they want, what is missing? One scene that makes the reader care is enough.",
  incitingIncident:
    "The event that upsets the protagonist's balance happens here. After this chapter nothing can stay as it was.",
  risingObstacles:
    "The protagonist moves towards the goal and the obstacles grow. Every scene should leave things a little worse than the one before.",
  midpoint:
    "The story turns: a secret comes out, or the protagonist stops reacting and starts to act. The reader should now know exactly what is at stake.",
  crisis:
    "The moment when all seems lost. The protagonist faces the hardest choice and makes it here.",
  climax:
    "The conflict reaches its peak. The protagonist faces the opposing force head on, using everything learned along the way.",
  conclusion:
    "Close the open questions and show the reader what has changed. Add nothing new; return to where you began and say what is different now.",
  opening:
    "Raise a question with the first sentence. The reader should sense at once who is where and after what, or what the piece will ask.",
  rising:
    "Raise the tension step by step. Every scene should bring new information or a new obstacle.",
  turningPoint:
    "The moment that changes the character's course. The reader should feel there is no way back from here.",
  conflict:
    "Opposing wants collide in the open. Show what the character is willing to lose.",
  closing:
    "Choose the last image with care; it is what the reader keeps. Do not explain everything, and do not be afraid to leave a question open.",
  title:
    "Write the title on this line and the text below it. The first sentence should pull the reader in; build the piece on a single moment or idea.",
  poem:
    "Write the poem's title on this line. Read every line aloud and cut each word you do not need.",
  thought:
    "Open the main idea with a concrete observation and develop it step by step. Every paragraph should go one step beyond the last.",
  counterargument:
    "Write the strongest objection to your thought, honestly. Then answer it, or show how it changes your view.",
  preface:
    "Tell the reader why this book was written and whom it speaks to. Keep it short; the real words are inside.",
  essay:
    "Each essay should stand alone yet answer the book's shared question. Choose the title last.",
  firstMemories:
    "Write your most vivid childhood memory through the senses: a smell, a sound, a room. Look through that child's eyes and save today's reading for later.",
  roads:
    "Tell of the roads you took in your youth and the ones you did not. Show the people and choices that made you, scene by scene.",
  decision:
    "Slow down and write the moment that changed the course of your life. What did you know that day, and what did you not?",
  lookingBack:
    "Look back from today: what changed and what stayed the same? Do not preach; let the reader draw their own conclusion.",
  introduction:
    "Set out the reader's question or the subject of the work and say why it matters. By the end of the chapter the reader should know what the work will give them.",
  problem:
    "Describe the reader's problem in their own words. Show its causes, but do not give the solution yet.",
  method:
    "Explain your approach step by step and say why each step is needed. In academic work, give enough detail for someone else to repeat it.",
  practice:
    "Apply the method to a real example. Add an exercise or a checklist the reader can try right away.",
  howToUse:
    "Briefly present the structure of the book, the order of the units and any symbols used. Student and teacher alike should grasp on one page how to use the book.",
  outcomes:
    "List what the student will be able to do at the end of the unit, using verbs of action. Every outcome should be measurable.",
  topic:
    "Teach the topic from the known to the unknown, from the simple to the complex. Use short paragraphs, clear definitions and subheadings.",
  examples:
    "Give a worked example for every concept and an activity the student does alone. Tie each activity to an outcome.",
  assessment:
    "Order the questions that test the outcomes from easy to hard. Know which outcome each question measures.",
  glossary:
    "List the book's terms in alphabetical order, each with a one-sentence definition.",
  answerKey:
    "Give the answers to the assessment questions unit by unit. For open questions, write the main points of the expected answer.",
  abstract:
    "State the study's aim, method, main finding and conclusion in 150–250 words. Write the abstract last.",
  framework:
    "Discuss the concepts and earlier research the work rests on. Show the gap in the field and where this study fits into it.",
  findings:
    "Present the findings without interpretation, in the order of the research questions. Refer to every table and figure in the text.",
  discussion:
    "Interpret what the findings mean and compare them with earlier work. State the limitations of the study honestly.",
  references:
    "List every source cited in the text, complete and in your chosen citation style. Add nothing you have not cited.",
  chapter:
    "Give this chapter a single question. State it at the start and close with a short assessment.",
  appendices:
    "Put here the documents, raw data and questionnaires that would weigh down the main text. Refer to every appendix from the text.",
  page:
    "One moment and one sentence per spread. Keep the words short; do not repeat what the picture will tell.",
  scene:
    "Who is here, where, and what do they want? A scene should end with a change. Dialogue should show the gap between what a character says and what they want.",
};
