// The Markdown of the export sections read as a syntax tree and written as Word
// paragraphs: headings, lists through Word's numbering, quotes, footnotes,
// pictures, equations, tables and scene breaks.
import type { SyntaxNode } from '@lezer/common';
import { detectVideo } from '../../../editor/media/videoDetector';
import { escapeXml } from '../xmlText';
import { FORMULA_MARK, MARK_OPEN, withSources, type FormulaTable } from './formulas';
import { footnoteKey } from './footnoteText';
import { exportMarkdown } from './markdownTree';
import { LIST_LEVELS, listIndent, type ListKind, type Numbering } from './numbering';
import { PICTURE_TYPES, type Relationships } from './packageParts';
import type { Picture } from './pictures';
import { BREAK_RUN, paragraphXml, textRun, type Marks, type ParagraphShape } from './runs';
import { TEXT_HEIGHT, TEXT_WIDTH, type DocxPreset } from './styles';
import { SCENE_BREAK } from '../sections';

export interface MediaPart {
  name: string;
  data: Uint8Array;
  extension: keyof typeof PICTURE_TYPES;
}

export interface DocumentParts {
  rtl: boolean;
  preset: DocxPreset;
  formulas: FormulaTable;
  pictures: Map<string, Picture>;
  relationships: Relationships;
  numbering: Numbering;
  media: MediaPart[];
  footnotes: string[];
}

interface Frame {
  quote: boolean;
  list?: { id: number; level: number };
  /** Set while the next paragraph is the first of its list item and so carries the number. */
  item?: { first: boolean };
  footnote?: { id: number; first: boolean };
}

/** Elements a writer may put in a text as HTML; other names in angle brackets are words. */
const HTML_ELEMENTS = new Set(
  ('a abbr acronym address article aside audio b big blockquote body br caption center cite code col colgroup dd del details dfn div dl dt em ' +
    'figcaption figure font footer h1 h2 h3 h4 h5 h6 header hr html i iframe img input ins kbd label li main mark nav ol p picture pre q ruby rp rt ' +
    's samp script section small source span strike strong style sub summary sup svg table tbody td tfoot th thead title tr tt u ul var video wbr').split(' '),
);

const WEB_ADDRESS = /^(?:https?:|mailto:|ftp:)/i;
/** A bare address where a word may start: "www." or a web scheme, up to white space or "<". */
const BARE_ADDRESS = /(?:^|[\s*_~(])((?:https?:\/\/|www\.)[^\s<]+)/gi;
const TRAILING_PUNCTUATION = /[?!.,:*_~'")]+$/;
const EMU_PER_PIXEL = 9525;
const EMU_PER_TWIP = 635;

const ENTITIES: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", nbsp: '\u00a0', mdash: '—', ndash: '–', hellip: '…', copy: '©' };

function decodeEntity(entity: string): string {
  const numeric = /^&#(x[0-9a-f]+|\d+);$/i.exec(entity);
  if (numeric) {
    const code = numeric[1][0].toLowerCase() === 'x' ? parseInt(numeric[1].slice(1), 16) : Number(numeric[1]);
    return code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : '\ufffd';
  }
  return ENTITIES[entity.slice(1, -1)] ?? entity;
}

/** The address of a link or picture as written: angle brackets gone. */
const addressOf = (raw: string) => raw.trim().replace(/^<([\s\S]*)>$/, '$1');

/** Picture addresses of a Markdown text, for fetching before the text is written; videos are not pictures. */
export function pictureAddresses(markdown: string): string[] {
  const found: string[] = [];
  for (const m of markdown.matchAll(/!\[[^\]]*\]\(\s*(?:<([^>\n]*)>|([^)\s]+))/g)) {
    const address = (m[1] ?? m[2]).trim();
    if (address && !detectVideo(address)) found.push(address);
  }
  return found;
}

export class BodyWriter {
  private out: string[] = [];
  private text = '';
  private notes = new Map<string, string>();
  private headingShift = 0;
  private pageBreak = false;
  /** The next body paragraph follows a heading or a break and goes without its indent. */
  private first = true;
  private captions: string[] = [];
  private drawings = 0;
  private readonly pictureIds = new Map<string, string>();
  private nextFootnote = 1;

  constructor(private readonly parts: DocumentParts) {}

  /** One export section: it starts a page; a chapter's headings sit one level under the parts when the book has parts. */
  section(markdown: string, notes: Map<string, string>, options: { part: boolean; shift: number }): string[] {
    this.out = [];
    this.notes = notes;
    this.headingShift = options.part ? 0 : options.shift;
    this.pageBreak = true;
    this.first = true;
    this.document(markdown, { quote: false });
    return this.out;
  }

  private document(markdown: string, frame: Frame): void {
    const saved = this.text;
    this.text = markdown;
    const tree = exportMarkdown.parse(markdown);
    this.blocks(tree.topNode, frame);
    this.text = saved;
  }

  // Blocks

  private blocks(parent: SyntaxNode, frame: Frame): void {
    for (let node = parent.firstChild; node; node = node.nextSibling) this.block(node, frame);
  }

  private block(node: SyntaxNode, frame: Frame): void {
    const name = node.name;
    const heading = /^(?:ATX|Setext)Heading(\d)$/.exec(name);
    if (heading && !frame.footnote) return this.heading(node, Number(heading[1]));
    switch (name) {
      case 'Paragraph':
      case 'Task':
      case 'ATXHeading1': // headings inside a footnote are set as its paragraphs
      case 'ATXHeading2':
      case 'ATXHeading3':
      case 'ATXHeading4':
      case 'ATXHeading5':
      case 'ATXHeading6':
      case 'SetextHeading1':
      case 'SetextHeading2':
        return this.paragraph(node, frame);
      case 'Blockquote':
        return this.blocks(node, { ...frame, quote: true });
      case 'BulletList':
      case 'OrderedList':
        return this.list(node, frame);
      case 'HorizontalRule':
        return this.sceneBreak(frame);
      case 'FencedCode':
      case 'CodeBlock':
        return this.code(node, frame);
      case 'Table':
        return this.table(node, frame);
      case 'HTMLBlock': {
        // Raw markup has no place in a Word file; its words do.
        const words = this.slice(node.from, node.to)
          .replace(/<(script|style)\b[\s\S]*?<\/\1\s*>/gi, ' ')
          .replace(/<[^>]*>/g, ' ').replace(/\s+/g, ' ').trim();
        if (words) this.emit(textRun(words, {}, this.parts.rtl), frame);
        return;
      }
      case 'CommentBlock':
      case 'ProcessingInstructionBlock':
      case 'LinkReference':
      case 'QuoteMark':
      case 'ListMark':
        return;
      default:
        return this.paragraph(node, frame);
    }
  }

  private heading(node: SyntaxNode, level: number): void {
    const marks = node.getChildren('HeaderMark');
    let from = node.from;
    let to = node.to;
    if (node.name.startsWith('ATX')) {
      if (marks[0]) from = marks[0].to;
      if (marks.length > 1) to = marks[marks.length - 1].from;
    } else if (marks.length) {
      to = marks[marks.length - 1].from;
    }
    const style = `Heading${Math.min(6, level + this.headingShift)}`;
    this.push(this.inline(node, from, to, {}), { style });
    this.first = true;
  }

  /** Writes a paragraph of inline content with the shape its place asks for. */
  private emit(content: string, frame: Frame, shape: ParagraphShape = {}): void {
    let style = shape.style;
    let prefix = '';
    let list = shape.list;
    let indent = shape.indent;
    if (frame.footnote) {
      style = 'FootnoteText';
      if (frame.footnote.first) {
        prefix = '<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/></w:rPr><w:footnoteRef/></w:r>' + textRun(' ', {}, this.parts.rtl);
        frame.footnote.first = false;
      }
    } else if (frame.list && !style) {
      style = 'ListParagraph';
      if (frame.item?.first) list = frame.list;
      else indent = listIndent(frame.list.level);
    } else if (frame.quote && !style) {
      style = 'BlockText';
    } else if (!style && this.first) {
      style = 'FirstParagraph';
    }
    if (frame.item) frame.item.first = false;
    this.push(prefix + content, { ...shape, style, list, indent });
    if (!frame.footnote) this.first = false;
    for (const caption of this.captions.splice(0)) this.push(textRun(caption, {}, this.parts.rtl), { style: 'Caption' });
  }

  private push(content: string, shape: ParagraphShape): void {
    const pageBreak = this.pageBreak;
    this.pageBreak = false;
    this.out.push(paragraphXml(content, { ...shape, pageBreak }, this.parts.rtl));
  }

  private paragraph(node: SyntaxNode, frame: Frame): void {
    let from = node.from;
    let prefix = '';
    if (node.name === 'Task') {
      const marker = node.getChild('TaskMarker');
      if (marker) {
        prefix = textRun(/x/i.test(this.slice(marker.from, marker.to)) ? '☒ ' : '☐ ', {}, this.parts.rtl);
        from = marker.to;
      }
    }
    const source = this.slice(from, node.to).trim();
    // A formula standing alone is a display equation; a picture alone is a figure.
    const alone = /^\ue000(\d+)\ue001$/.exec(source);
    const formula = alone ? this.parts.formulas.get(Number(alone[1])) : undefined;
    if (formula?.omml && !prefix) {
      this.emit(formula.display ? formula.omml : `<m:oMathPara>${formula.omml}</m:oMathPara>`, frame, { centre: true });
      return;
    }
    const content = prefix + this.inline(node, from, node.to, {});
    const figure = node.firstChild?.name === 'Image' && node.firstChild.from === node.from && node.firstChild.to === node.to && content.includes('<w:drawing>');
    this.emit(content, frame, figure && !frame.list && !frame.footnote ? { style: 'Figure' } : {});
  }

  private list(node: SyntaxNode, frame: Frame): void {
    const ordered = node.name === 'OrderedList';
    const level = frame.list ? Math.min(LIST_LEVELS - 1, frame.list.level + 1) : 0;
    let kind: ListKind = 'bullet';
    let start = 1;
    if (ordered) {
      const mark = node.firstChild?.getChild('ListMark');
      const text = mark ? this.slice(mark.from, mark.to) : '1.';
      kind = text.endsWith(')') ? 'paren' : 'period';
      start = Number.parseInt(text, 10) || 0;
    }
    const id = this.parts.numbering.add(kind, start, level);
    for (let item = node.firstChild; item; item = item.nextSibling) {
      if (item.name !== 'ListItem') continue;
      const itemFrame: Frame = { ...frame, list: { id, level }, item: { first: true } };
      this.blocks(item, itemFrame);
      // An empty item still shows its number.
      if (itemFrame.item!.first) this.emit('', itemFrame);
    }
    this.first = false;
  }

  private sceneBreak(frame: Frame): void {
    const mark = this.parts.preset === 'manuscript' ? '#' : SCENE_BREAK;
    this.emit(textRun(mark, {}, this.parts.rtl), { ...frame, list: undefined, item: undefined }, { style: 'SceneBreak' });
    this.first = true;
  }

  private code(node: SyntaxNode, frame: Frame): void {
    const lines: string[] = [];
    for (const text of node.getChildren('CodeText')) lines.push(withSources(this.slice(text.from, text.to), this.parts.formulas));
    const code = lines
      .join('\n')
      .split('\n')
      .map((line) => textRun(line.replace(/^(?: {0,4}|\t)/, node.name === 'CodeBlock' ? '' : '$&'), {}, this.parts.rtl))
      .join(BREAK_RUN);
    this.emit(code, { quote: frame.quote, footnote: frame.footnote }, { style: 'SourceCode' });
  }

  private table(node: SyntaxNode, frame: Frame): void {
    const rows = [...node.getChildren('TableHeader'), ...node.getChildren('TableRow')].sort((a, b) => a.from - b.from);
    const cells = rows.map((row) => row.getChildren('TableCell'));
    const columns = Math.max(1, ...cells.map((row) => row.length));
    const width = Math.floor(TEXT_WIDTH / columns);
    if (this.pageBreak || frame.footnote) {
      // A table cannot carry the page break, nor stand in a footnote: a paragraph does.
      if (frame.footnote) return this.emit(textRun(this.slice(node.from, node.to), {}, this.parts.rtl), frame);
      this.push('', {});
    }
    const rtl = this.parts.rtl;
    const body = rows
      .map((row, r) => {
        const header = row.name === 'TableHeader';
        const filled = cells[r].map((cell) => this.inline(cell, cell.from, cell.to, { bold: header }));
        while (filled.length < columns) filled.push('');
        return (
          `<w:tr>${header ? '<w:trPr><w:tblHeader/></w:trPr>' : ''}` +
          filled.map((content) => `<w:tc><w:tcPr><w:tcW w:w="${width}" w:type="dxa"/></w:tcPr>${paragraphXml(content, {}, rtl)}</w:tc>`).join('') +
          '</w:tr>'
        );
      })
      .join('');
    this.out.push(
      `<w:tbl><w:tblPr><w:tblStyle w:val="TableGrid"/><w:tblW w:w="0" w:type="auto"/>${rtl ? '<w:bidiVisual/>' : ''}</w:tblPr>` +
        `<w:tblGrid>${`<w:gridCol w:w="${width}"/>`.repeat(columns)}</w:tblGrid>${body}</w:tbl>`,
    );
    this.first = true;
  }

  // Inline content

  private slice(from: number, to: number): string {
    return this.text.slice(from, to);
  }

  /** Marks of the syntax that are no text of their own: the text on either side of them runs on. */
  private static readonly SILENT = new Set(['EmphasisMark', 'StrikethroughMark', 'HeaderMark', 'LinkMark', 'CodeMark', 'TaskMarker', 'ListMark', 'TableDelimiter', 'Comment', 'ProcessingInstruction']);

  private inline(node: SyntaxNode, from: number, to: number, marks: Marks): string {
    let out = '';
    let text = '';
    let at = from;
    for (let child = node.firstChild; child; child = child.nextSibling) {
      if (child.to <= from || child.from >= to) continue;
      text += this.slice(at, child.from);
      at = child.to;
      if (child.name === 'QuoteMark') {
        while (at < to && (this.text[at] === ' ' || this.text[at] === '\t')) at++;
        continue;
      }
      if (BodyWriter.SILENT.has(child.name)) continue;
      out += this.plain(text, marks, out === '', false);
      text = '';
      out += this.element(child, marks);
    }
    text += this.slice(at, to);
    return out + this.plain(text, marks, out === '', true);
  }

  /** Text between elements: line breaks and the indentation around them become one space. */
  private plain(raw: string, marks: Marks, atStart: boolean, atEnd: boolean): string {
    if (raw === '') return '';
    let text = raw.replace(/[ \t]*\n[ \t]*/g, ' ');
    if (atStart) text = text.trimStart();
    if (atEnd) text = text.trimEnd();
    return this.withFormulas(text, marks);
  }

  /** Text with its bare web addresses as links, as GitHub's Markdown reads them. */
  private linked(text: string, marks: Marks): string {
    const rtl = this.parts.rtl;
    if (marks.link || !(text.includes('www.') || text.includes('://'))) return textRun(text, marks, rtl);
    let out = '';
    let last = 0;
    for (const m of text.matchAll(BARE_ADDRESS)) {
      const address = m[1].replace(TRAILING_PUNCTUATION, '');
      const at = m.index + m[0].length - m[1].length;
      out += textRun(text.slice(last, at), marks, rtl);
      out += this.hyperlink(/^www\./i.test(address) ? `http://${address}` : address, textRun(address, { ...marks, link: true }, rtl));
      last = at + address.length;
    }
    return out + textRun(text.slice(last), marks, rtl);
  }

  private withFormulas(text: string, marks: Marks): string {
    const rtl = this.parts.rtl;
    if (!text.includes(MARK_OPEN)) return this.linked(text, marks);
    let out = '';
    let last = 0;
    for (const m of text.matchAll(FORMULA_MARK)) {
      out += this.linked(text.slice(last, m.index), marks);
      last = m.index + m[0].length;
      const formula = this.parts.formulas.get(Number(m[1]));
      if (!formula) continue;
      if (formula.omml) {
        // A display formula in the middle of text is set in line with it.
        out += formula.display ? formula.omml.slice('<m:oMathPara>'.length, -'</m:oMathPara>'.length) : formula.omml;
      } else {
        out += textRun(formula.source, { ...marks, code: true }, rtl);
      }
    }
    return out + this.linked(text.slice(last), marks);
  }

  private element(node: SyntaxNode, marks: Marks): string {
    const rtl = this.parts.rtl;
    switch (node.name) {
      case 'Emphasis':
        return this.inline(node, node.from, node.to, { ...marks, italic: true });
      case 'StrongEmphasis':
        return this.inline(node, node.from, node.to, { ...marks, bold: true });
      case 'Strikethrough':
        return this.inline(node, node.from, node.to, { ...marks, strike: true });
      case 'InlineCode': {
        const codeMarks = node.getChildren('CodeMark');
        const inner = this.slice(codeMarks[0]?.to ?? node.from, codeMarks[1]?.from ?? node.to).replace(/\n/g, ' ');
        const trimmed = /^ .*[^ ].* $/.test(inner) ? inner.slice(1, -1) : inner;
        return textRun(withSources(trimmed, this.parts.formulas), { ...marks, code: true }, rtl);
      }
      case 'Link':
        return this.link(node, marks);
      case 'Image':
        return this.image(node, marks);
      case 'Autolink':
      case 'URL': {
        const url = node.name === 'URL' ? node : node.getChild('URL');
        const address = url ? withSources(this.slice(url.from, url.to), this.parts.formulas) : '';
        const target = /^www\./i.test(address) ? `http://${address}` : /@/.test(address) && !/:/.test(address) ? `mailto:${address}` : address;
        return this.hyperlink(target, textRun(address, { ...marks, link: WEB_ADDRESS.test(target) }, rtl));
      }
      case 'Escape':
        return this.withFormulas(this.slice(node.from + 1, node.to), marks);
      case 'Entity':
        return textRun(decodeEntity(this.slice(node.from, node.to)), marks, rtl);
      case 'HardBreak':
        return BREAK_RUN;
      case 'FootnoteReference':
        return this.footnote(node, marks);
      case 'HTMLTag': {
        // Markup of HTML's own is dropped, a line break kept; anything else in angle brackets is the writer's text.
        const tag = this.slice(node.from, node.to);
        const name = /^<\/?([a-z][a-z0-9]*)/i.exec(tag)?.[1]?.toLowerCase() ?? '';
        if (name === 'br') return BREAK_RUN;
        return HTML_ELEMENTS.has(name) ? '' : textRun(tag, marks, rtl);
      }
      case 'Comment':
      case 'ProcessingInstruction':
      case 'EmphasisMark':
      case 'StrikethroughMark':
      case 'HeaderMark':
      case 'LinkMark':
      case 'CodeMark':
      case 'TaskMarker':
      case 'ListMark':
      case 'TableDelimiter':
        return '';
      default:
        return this.inline(node, node.from, node.to, marks);
    }
  }

  /** The bracketed text of a link or picture: from after its opening mark to its closing "]". */
  private labelRange(node: SyntaxNode): [number, number] {
    const linkMarks = node.getChildren('LinkMark');
    const open = linkMarks[0];
    const close = linkMarks.find((mark) => this.text[mark.from] === ']');
    return [open ? open.to : node.from, close ? close.from : node.to];
  }

  private hyperlink(address: string, runs: string): string {
    if (!WEB_ADDRESS.test(address) || !runs) return runs;
    const id = this.parts.relationships.add('hyperlink', escapeXml(address), true);
    return `<w:hyperlink r:id="${id}">${runs}</w:hyperlink>`;
  }

  private link(node: SyntaxNode, marks: Marks): string {
    const url = node.getChild('URL');
    const [from, to] = this.labelRange(node);
    if (!url) {
      // A bracketed text that is not a link keeps its brackets.
      return this.plain(this.slice(node.from, from), marks, false, false) + this.inline(node, from, to, marks) + this.plain(this.slice(to, node.to), marks, false, false);
    }
    const address = addressOf(withSources(this.slice(url.from, url.to), this.parts.formulas));
    const linked = WEB_ADDRESS.test(address);
    return this.hyperlink(address, this.inline(node, from, to, { ...marks, link: linked }));
  }

  private image(node: SyntaxNode, marks: Marks): string {
    const url = node.getChild('URL');
    const [from, to] = this.labelRange(node);
    const alt = withSources(this.slice(from, to), this.parts.formulas).replace(/[*_`]/g, '').replace(/\s+/g, ' ').trim();
    const address = url ? addressOf(this.slice(url.from, url.to)) : '';
    const titleNode = node.getChild('LinkTitle');
    const title = titleNode ? withSources(this.slice(titleNode.from + 1, titleNode.to - 1), this.parts.formulas).trim() : '';
    const picture = this.parts.pictures.get(address);
    if (!picture) {
      // A picture that could not be had (or a video) stays as a link to its address, or its text.
      const label = textRun(alt || address, { ...marks, link: WEB_ADDRESS.test(address) }, this.parts.rtl);
      return this.hyperlink(address, label);
    }
    if (title) this.captions.push(title);
    return this.drawing(address, picture, alt);
  }

  private drawing(address: string, picture: Picture, alt: string): string {
    let id = this.pictureIds.get(address);
    if (!id) {
      const name = `media/image${this.parts.media.length + 1}.${picture.extension}`;
      this.parts.media.push({ name: `word/${name}`, data: picture.bytes, extension: picture.extension });
      id = this.parts.relationships.add('image', name);
      this.pictureIds.set(address, id);
    }
    // At most the width of the text and nine tenths of its height, never enlarged.
    const scale = Math.min(1, (TEXT_WIDTH * EMU_PER_TWIP) / (picture.width * EMU_PER_PIXEL), (0.9 * TEXT_HEIGHT * EMU_PER_TWIP) / (picture.height * EMU_PER_PIXEL));
    const cx = Math.max(1, Math.round(picture.width * EMU_PER_PIXEL * scale));
    const cy = Math.max(1, Math.round(picture.height * EMU_PER_PIXEL * scale));
    const n = ++this.drawings;
    const described = escapeXml(alt);
    return (
      '<w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0">' +
      `<wp:extent cx="${cx}" cy="${cy}"/><wp:docPr id="${n}" name="Picture ${n}" descr="${described}"/>` +
      '<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect="1"/></wp:cNvGraphicFramePr>' +
      '<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic>' +
      `<pic:nvPicPr><pic:cNvPr id="${n}" name="Picture ${n}" descr="${described}"/><pic:cNvPicPr/></pic:nvPicPr>` +
      `<pic:blipFill><a:blip r:embed="${id}"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>` +
      `<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="${cx}" cy="${cy}"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr>` +
      '</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>'
    );
  }

  private footnote(node: SyntaxNode, marks: Marks): string {
    const written = this.slice(node.from, node.to);
    const note = this.notes.get(footnoteKey(written.slice(2, -1)));
    // A reference without its note, or one inside a note, stays as typed.
    if (note === undefined || this.out === this.noteOut) return textRun(written, marks, this.parts.rtl);
    const id = this.nextFootnote++;
    const saved = { out: this.out, first: this.first, pageBreak: this.pageBreak, captions: this.captions };
    this.out = this.noteOut = [];
    this.pageBreak = false;
    this.captions = [];
    const frame: Frame = { quote: false, footnote: { id, first: true } };
    this.document(note, frame);
    if (frame.footnote!.first) this.emit('', frame);
    this.parts.footnotes.push(`<w:footnote w:id="${id}">${this.out.join('')}</w:footnote>`);
    this.out = saved.out;
    this.noteOut = null;
    this.first = saved.first;
    this.pageBreak = saved.pageBreak;
    this.captions = saved.captions;
    return `<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/>${this.parts.rtl ? '<w:rtl/>' : ''}</w:rPr><w:footnoteReference w:id="${id}"/></w:r>`;
  }

  private noteOut: string[] | null = null;
}
