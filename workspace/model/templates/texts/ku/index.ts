// Everything this language says about templates, fetched when the template dialog first opens.
import type { TemplateTexts } from '../../textTypes';
import { catalogue } from './catalogue';
import { guides } from './guides';
import { notes } from './notes';

export const texts: TemplateTexts = { catalogue, guides, notes };
