// Book templates and sample works: the built-in content a new book can start from.
export { TEMPLATES, TEMPLATE_GROUPS, templateById } from './templates/catalogue';
export type { BookTemplate, OutlineEntry, Pair, TemplateGroup } from './templates/catalogue';
export { GUIDES, guideFor } from './templates/guides';
export { TEMPLATE_NOTES, notesFor } from './templates/notes';
export type { TemplateNote } from './templates/notes';
export { SAMPLES, sampleById, sampleForTemplate } from './templates/samples';
export type { SampleWork } from './templates/samples';
export { langIndex, sampleCopy, templateBook } from './templates/build';
export type { TemplateBook } from './templates/build';
