// Documentation search: loads /data/search-index.json once, on first focus,
// and ranks pages by how many query words they contain, title words first.

const INDEX_URL = '/data/search-index.json';
const MAX_RESULTS = 8;

let indexPromise = null;

function loadIndex() {
  indexPromise ??= fetch(INDEX_URL)
    .then((response) => {
      if (!response.ok) throw new Error(`search index: HTTP ${response.status}`);
      return response.json();
    })
    .then((index) => index.pages.map((page) => ({
      ...page,
      titleWords: new Set(tokenize(page.title)),
      bodyWords: new Set(page.words),
    })));
  return indexPromise;
}

export function tokenize(text) {
  return text
    .toLowerCase()
    .normalize('NFKD')
    .replace(/[\u0300-\u036f]/g, '')
    .split(/[^a-z0-9]+/)
    .filter((word) => word.length > 1);
}

export function rank(pages, query) {
  const words = tokenize(query);
  if (words.length === 0) return [];
  return pages
    .map((page) => {
      let score = 0;
      for (const word of words) {
        for (const candidate of page.titleWords) if (candidate.startsWith(word)) score += 5;
        for (const candidate of page.bodyWords) if (candidate.startsWith(word)) score += 1;
      }
      return { page, score };
    })
    .filter((hit) => hit.score > 0)
    .sort((a, b) => b.score - a.score || a.page.title.localeCompare(b.page.title))
    .slice(0, MAX_RESULTS)
    .map((hit) => hit.page);
}

function highlight(text, query) {
  const fragment = document.createDocumentFragment();
  const words = tokenize(query);
  const pattern = words.length ? new RegExp(`(${words.map((w) => w.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')).join('|')})`, 'ig') : null;
  for (const part of pattern ? text.split(pattern) : [text]) {
    if (pattern && words.includes(part.toLowerCase())) {
      const mark = document.createElement('mark');
      mark.textContent = part;
      fragment.append(mark);
    } else {
      fragment.append(part);
    }
  }
  return fragment;
}

function setup(form) {
  const input = form.querySelector('input[type="search"]');
  const list = form.querySelector('.search-results');
  let selected = -1;

  const render = (pages) => {
    list.replaceChildren(...pages.map((page, i) => {
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = page.url;
      link.setAttribute('aria-selected', String(i === selected));
      link.append(highlight(page.title, input.value));
      item.append(link);
      return item;
    }));
  };

  input.addEventListener('focus', () => { loadIndex().catch(() => {}); }, { once: true });
  input.addEventListener('input', async () => {
    selected = -1;
    try {
      render(rank(await loadIndex(), input.value));
    } catch (error) {
      list.replaceChildren(Object.assign(document.createElement('li'), { textContent: 'Search is unavailable right now.' }));
      console.warn('[fjord]', error);
    }
  });
  input.addEventListener('keydown', (event) => {
    const links = [...list.querySelectorAll('a')];
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      selected = (selected + (event.key === 'ArrowDown' ? 1 : -1) + links.length) % links.length;
      links.forEach((link, i) => link.setAttribute('aria-selected', String(i === selected)));
    } else if (event.key === 'Enter' && links[selected]) {
      event.preventDefault();
      window.location.assign(links[selected].href);
    }
  });
}

if (typeof document !== 'undefined') {
  document.querySelectorAll('form.docs-search').forEach(setup);
}
