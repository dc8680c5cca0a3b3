// Lists as Word numbering: one definition per kind of list, and one numbering
// instance per ordered list, so every list starts again at its own first number.
import { DECLARATION, WORD_NS } from './packageParts';

/** Word numbers nine levels; deeper items stay at the ninth. */
export const LIST_LEVELS = 9;

export type ListKind = 'bullet' | 'period' | 'paren';

const ABSTRACT: Record<ListKind, number> = { bullet: 0, period: 1, paren: 2 };
const BULLETS = ['•', '◦', '▪'];

export const listIndent = (level: number) => 720 * (level + 1);

function levels(kind: ListKind): string {
  let out = '';
  for (let level = 0; level < LIST_LEVELS; level++) {
    const format = kind === 'bullet' ? 'bullet' : 'decimal';
    const text = kind === 'bullet' ? BULLETS[level % BULLETS.length] : `%${level + 1}${kind === 'period' ? '.' : ')'}`;
    out +=
      `<w:lvl w:ilvl="${level}"><w:start w:val="1"/><w:numFmt w:val="${format}"/><w:lvlText w:val="${text}"/><w:lvlJc w:val="left"/>` +
      `<w:pPr><w:ind w:left="${listIndent(level)}" w:hanging="360"/></w:pPr></w:lvl>`;
  }
  return out;
}

export class Numbering {
  private readonly instances: string[] = [];
  private bulletId = 0;

  /** The numbering id of a new list; bullet lists share one, having no numbers to restart. */
  add(kind: ListKind, start: number, level: number): number {
    if (kind === 'bullet' && this.bulletId) return this.bulletId;
    const id = this.instances.length + 1;
    const override = kind === 'bullet' ? '' : `<w:lvlOverride w:ilvl="${level}"><w:startOverride w:val="${start}"/></w:lvlOverride>`;
    this.instances.push(`<w:num w:numId="${id}"><w:abstractNumId w:val="${ABSTRACT[kind]}"/>${override}</w:num>`);
    if (kind === 'bullet') this.bulletId = id;
    return id;
  }

  xml(): string {
    const abstracts = (Object.keys(ABSTRACT) as ListKind[])
      .map((kind) => `<w:abstractNum w:abstractNumId="${ABSTRACT[kind]}"><w:multiLevelType w:val="multilevel"/>${levels(kind)}</w:abstractNum>`)
      .join('');
    return DECLARATION + `<w:numbering xmlns:w="${WORD_NS}">${abstracts}${this.instances.join('')}</w:numbering>`;
  }
}
