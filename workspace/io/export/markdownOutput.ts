// The book as one Markdown text in the writer's own dialect: the title, the author,
// and every section as written, guide comments gone and scenes folded in.
import type { Book } from '../../model/types';
import { sectionList } from './sections';

export function markdownOutput(book: Book): string {
  const head = `# ${book.title}\n` + (book.author ? `\n*${book.author}*\n` : '') + '\n';
  return head + sectionList(book).map((section) => section.md.trim()).join('\n\n') + '\n';
}
