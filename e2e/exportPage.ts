// The export code as a page script for the browser tests and the benchmark:
// bundled on its own, so no workspace screen or stored library is involved.
export { exportBook } from '../workspace/io/export/exportBook';
export { writeDocx } from '../workspace/io/export/docx/writeDocx';
export { writeEpub } from '../workspace/io/export/epub/writeEpub';
export { printDocument } from '../workspace/io/export/printDocument';
export { selectScope } from '../workspace/io/export/scope';
export { sectionList } from '../workspace/io/export/sections';
export { COVER_PNG, sampleBook } from '../workspace/io/export/sampleBook';
export { hostileBook } from '../workspace/io/export/hostileBook';
export { fileName } from '../workspace/io/export/fileName';
export { markdownOutput } from '../workspace/io/export/markdownOutput';
export { commonMarkToHtml, markdownToHtml } from '../workspace/io/export/markdownToHtml';
export { manuscriptBook } from '../workspace/io/export/manuscriptBook';
export { bookWords } from '../workspace/model/helpers';
