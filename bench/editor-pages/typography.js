// The workspace's page styles and the manuscript editor's column, face, size and line
// height, on both benchmark pages: the plain editor then wraps the same text into the
// same lines as the manuscript editor, and the comparison is of the editors alone.
import '../../web/styles/fonts.css';
import '../../web/styles/base.css';
import '../../web/styles/editor.css';
