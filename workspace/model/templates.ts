// Book templates and sample works: the built-in content a new book can start from.
export { TEMPLATES, TEMPLATE_GROUPS, templateById } from './templates/catalogue';
export type { BookTemplate, OutlineEntry, TemplateGroup } from './templates/catalogue';
export { TEMPLATE_NOTES, notesFor } from './templates/notes';
export type { TemplateNote } from './templates/notes';
export { SAMPLES, sampleAuthorLine, sampleById, sampleForTemplate } from './templates/samples';
export type { SampleKind, SampleWork } from './templates/samples';
export { entryTitle, sampleCopy, templateBook, templateBookIn, templateWords } from './templates/build';
export type { TemplateBook } from './templates/build';
export { fill, ownTemplateTexts, tableLanguage, templateTexts } from './templates/textCache';
export { loadTemplateTexts, templateLanguages } from './templates/texts';
export type { TemplateTexts } from './templates/textTypes';
